#include <QApplication>
#include <QMainWindow>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName("Stormledger");
    QMainWindow window;
    window.setWindowTitle("Stormledger");
    window.show();
    return app.exec();
}
