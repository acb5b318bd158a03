// cfgp-frontend-example: a window with a Settings button over the plug-in
// next to this program (../lib/libkivCfgP.so). The front end makes its own Qt
// application object before cfpInitLibrary, so the plug-in uses it.
#include "ExampleFrontEnd.h"

#include <QtCore/QCoreApplication>
#include <QtWidgets/QApplication>

#include <cstdio>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const std::string plugin =
        QCoreApplication::applicationDirPath().toStdString() + "/../lib/libkivCfgP.so";
    SPluginEntries entries;
    std::string error;
    if (!entries.Load(plugin, error)) {
        std::fprintf(stderr, "cfgp-frontend-example: %s\n", error.c_str());
        return 2;
    }
    if (const uint32_t init = entries.pfnInit(); init != CFP_OK) {
        std::fprintf(stderr, "cfgp-frontend-example: cfpInitLibrary returned %u\n", init);
        return 1;
    }
    int status = 0;
    {
        CExampleFrontEnd window(entries);
        window.resize(360, 240);
        window.show();
        status = app.exec();
    }
    entries.pfnFree();
    entries.Unload();
    return status;
}
