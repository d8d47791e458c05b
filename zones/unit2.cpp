#include "unit2.h"

#include "shell/draglayer.h"
#include "shell/fonts.h"

using namespace Qt::StringLiterals;

TForm2::TForm2(DragLayer &drag, QWidget *parent)
    : FormWindow(parent)
{
    Q_UNUSED(drag);
    setObjectName(u"Form2"_s);
    setWindowTitle(u"Задание 2"_s);
    setFont(Fonts::plain(11));
    setFormGeometry({88, 105}, {891, 529});
    // Closing this window only hides it; the program ends with the first window.
    setAttribute(Qt::WA_QuitOnClose, false);
}
