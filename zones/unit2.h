#pragma once

#include "shell/formwindow.h"

class DragLayer;

// The second window: the finger-zone task.
class TForm2 : public FormWindow
{
    Q_OBJECT

public:
    explicit TForm2(DragLayer &drag, QWidget *parent = nullptr);
};
