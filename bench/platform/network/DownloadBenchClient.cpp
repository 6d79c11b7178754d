// Downloads the addresses listed in a file (one a line) into a folder with the program's
// downloader, as "Download Images" does, then prints the peak resident memory.
//
//   download-bench-client FOLDER ADDRESS_FILE
#include "platform/network/PictureDownloader.h"

#include <QCoreApplication>
#include <fstream>
#include <iostream>
#include <sys/resource.h>

using namespace brisklet;

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    if (argc != 3) {
        std::cerr << "usage: download-bench-client FOLDER ADDRESS_FILE\n";
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    std::vector<std::string> addresses;
    std::ifstream list(argv[2]);
    for (std::string line; std::getline(list, line);)
        if (!line.empty())
            addresses.push_back(line);

    PictureDownloader downloader;
    QObject::connect(&downloader, &PictureDownloader::finished, &application,
                     &QCoreApplication::quit);
    downloader.start(folder, planDownloadsInto(folder, addresses));
    if (downloader.isRunning())
        application.exec();

    int failed = 0;
    for (const DownloadResult& result : downloader.results())
        if (result.state != DownloadState::Saved) {
            std::cerr << result.address << ": " << result.error << "\n";
            ++failed;
        }
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::cout << "peak-rss-kb " << usage.ru_maxrss << "\n";
    return failed == 0 ? 0 : 1;
}
