// The baseline of the start-up figure: a bare Qt WebEngine program that shows one view of the
// main window's size, loads the address it is given and ends once the page has loaded.
#include <QApplication>
#include <QUrl>
#include <QWebEngineView>

int main(int argc, char** argv) {
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication application(argc, argv);
    if (argc < 2)
        return 2;
    QWebEngineView view;
    view.resize(693, 689);
    QObject::connect(&view, &QWebEngineView::loadFinished, &application, &QApplication::quit);
    view.load(QUrl::fromUserInput(QString::fromLocal8Bit(argv[1])));
    view.show();
    return application.exec();
}
