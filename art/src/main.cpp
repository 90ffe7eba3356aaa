// Draws the Velmora skin bitmaps and application icons into a folder.

#include "about_window_art.h"
#include "app_icon_art.h"
#include "ico_file.h"
#include "image_files.h"
#include "main_window_art.h"

#include <QDir>
#include <QGuiApplication>

#include <cstdio>
#include <exception>

namespace {

void writeMainWindow(const QDir& bitmaps)
{
    using namespace main_window_art;
    const auto save = [&bitmaps](const QImage& image, const char* name) {
        image_files::saveBmp24(image, bitmaps.filePath(QString::fromLatin1(name)));
    };
    save(background(), "MainImage.bmp");
    save(closeButton(false), "CloseIn.bmp");
    save(closeButton(true), "CloseAc.bmp");
    save(minimizeButton(false), "MinimizeIn.bmp");
    save(minimizeButton(true), "MinimizeAc.bmp");
    save(renameButton(false), "RenameIn.bmp");
    save(renameButton(true), "RenameAc.bmp");
    save(aboutButton(false), "AboutIn.bmp");
    save(aboutButton(true), "AboutAc.bmp");
    save(findButton(false), "FindIn.bmp");
    save(findButton(true), "FindAc.bmp");
    save(upperCaseTab(false), "UPin.bmp");
    save(upperCaseTab(true), "UPac.bmp");
    save(lowerCaseTab(false), "LOin.bmp");
    save(lowerCaseTab(true), "LOac.bmp");
}

void writeAboutWindow(const QDir& bitmaps)
{
    image_files::saveBmp24(about_window_art::background(), bitmaps.filePath("Image1.bmp"));
    image_files::saveBmp24(about_window_art::okButton(false), bitmaps.filePath("OKin.bmp"));
    image_files::saveBmp24(about_window_art::okButton(true), bitmaps.filePath("OKac.bmp"));
}

void writeIcons(const QDir& icons)
{
    std::vector<ico_file::Entry> entries;
    for (const int size : {16, 32, 48}) {
        const QImage image = app_icon_art::icon(size);
        image_files::savePng(image, icons.filePath(QStringLiteral("velmora-%1.png").arg(size)));
        entries.push_back({image, 4});
        entries.push_back({image, 8});
    }
    ico_file::write(icons.filePath("velmora.ico"), entries);
}

} // namespace

int main(int argc, char* argv[])
{
    // Drawing needs fonts but no screen.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);

    const QStringList arguments = app.arguments();
    if (arguments.size() != 2) {
        std::fprintf(stderr, "usage: velmora_art <output-directory>\n");
        return 2;
    }

    try {
        const QDir output(arguments.at(1));
        image_files::makeDirectory(output.filePath("bitmaps"));
        image_files::makeDirectory(output.filePath("icons"));
        writeMainWindow(QDir(output.filePath("bitmaps")));
        writeAboutWindow(QDir(output.filePath("bitmaps")));
        writeIcons(QDir(output.filePath("icons")));
    } catch (const std::exception& error) {
        std::fprintf(stderr, "velmora_art: %s\n", error.what());
        return 1;
    }
    return 0;
}
