#include "program.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(taskbarName(QApplication::applicationFilePath()));
    Program program;
    return app.exec();
}
