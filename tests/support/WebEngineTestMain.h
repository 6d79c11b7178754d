#pragma once

#include "platform/webengine/GeneratedPageScheme.h"

#include <QApplication>
#include <QEventLoop>
#include <QTest>
#include <QTimer>
#include <QWebEnginePage>

namespace brisklet::test {

// Runs a script in the page and waits for its answer (an invalid value after 30 s).
inline QVariant evaluate(QWebEnginePage* page, const QString& script) {
    QEventLoop loop;
    QVariant result;
    page->runJavaScript(script, [&](const QVariant& value) {
        result = value;
        loop.quit();
    });
    QTimer::singleShot(30000, &loop, &QEventLoop::quit);
    loop.exec();
    return result;
}

} // namespace brisklet::test

// The scheme is registered before the application object, as the program does.
#define BRISKLET_WEBENGINE_TEST_MAIN(TestClass)                                                    \
    int main(int argc, char** argv) {                                                              \
        brisklet::webengine::GeneratedPageScheme::registerScheme();                                \
        QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);                                \
        QApplication app(argc, argv);                                                              \
        TestClass test;                                                                            \
        return QTest::qExec(&test, argc, argv);                                                    \
    }
