// Draws the Velmora skin bitmaps and application icons into a folder.

#include "about_window_art.h"
#include "app_icon_art.h"
#include "ico_file.h"
#include "image_files.h"
#include "main_window_art.h"

#include <QDir>
#include <QGuiApplication>
#include <QPainter>

#include <array>
#include <cstdio>
#include <exception>

namespace {

struct Bitmap {
    const char* name;
    QImage (*draw)(int scale);
};

// Every skin bitmap, by the name the windows load it under.
const std::array bitmaps{
    Bitmap{"MainImage", [](int scale) { return main_window_art::background(scale); }},
    Bitmap{"CloseIn", [](int scale) { return main_window_art::closeButton(false, scale); }},
    Bitmap{"CloseAc", [](int scale) { return main_window_art::closeButton(true, scale); }},
    Bitmap{"MinimizeIn", [](int scale) { return main_window_art::minimizeButton(false, scale); }},
    Bitmap{"MinimizeAc", [](int scale) { return main_window_art::minimizeButton(true, scale); }},
    Bitmap{"RenameIn", [](int scale) { return main_window_art::renameButton(false, scale); }},
    Bitmap{"RenameAc", [](int scale) { return main_window_art::renameButton(true, scale); }},
    Bitmap{"AboutIn", [](int scale) { return main_window_art::aboutButton(false, scale); }},
    Bitmap{"AboutAc", [](int scale) { return main_window_art::aboutButton(true, scale); }},
    Bitmap{"FindIn", [](int scale) { return main_window_art::findButton(false, scale); }},
    Bitmap{"FindAc", [](int scale) { return main_window_art::findButton(true, scale); }},
    Bitmap{"UPin", [](int scale) { return main_window_art::upperCaseTab(false, scale); }},
    Bitmap{"UPac", [](int scale) { return main_window_art::upperCaseTab(true, scale); }},
    Bitmap{"LOin", [](int scale) { return main_window_art::lowerCaseTab(false, scale); }},
    Bitmap{"LOac", [](int scale) { return main_window_art::lowerCaseTab(true, scale); }},
    Bitmap{"Image1", [](int scale) { return about_window_art::background(scale); }},
    Bitmap{"OKin", [](int scale) { return about_window_art::okButton(false, scale); }},
    Bitmap{"OKac", [](int scale) { return about_window_art::okButton(true, scale); }},
};

// NAME.bmp for screens at 1 device pixel per pixel, NAME@2x.bmp drawn at
// twice the resolution for high-density screens.
void writeBitmaps(const QDir& folder)
{
    for (const Bitmap& bitmap : bitmaps) {
        const QString name = QString::fromLatin1(bitmap.name);
        image_files::saveBmp24(bitmap.draw(1), folder.filePath(name + QStringLiteral(".bmp")));
        image_files::saveBmp24(bitmap.draw(2), folder.filePath(name + QStringLiteral("@2x.bmp")));
    }
}

void writeIcons(const QDir& icons)
{
    // The .ico keeps the small sizes in 16 and 256 colours for Windows.
    std::vector<ico_file::Entry> entries;
    for (const int size : {16, 32, 48}) {
        const QImage image = app_icon_art::icon(size);
        image_files::savePng(image, icons.filePath(QStringLiteral("velmora-%1.png").arg(size)));
        entries.push_back({image, 4});
        entries.push_back({image, 8});
    }
    ico_file::write(icons.filePath("velmora.ico"), entries);

    // The larger icon-theme sizes and the scalable one.
    for (const int size : {64, 128, 256})
        image_files::savePng(app_icon_art::icon(size),
                             icons.filePath(QStringLiteral("velmora-%1.png").arg(size)));
    image_files::saveSvg(icons.filePath("velmora.svg"), 256, QStringLiteral("Velmora"),
                         [](QPainter& painter) { app_icon_art::drawScalable(painter, 256); });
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
        writeBitmaps(QDir(output.filePath("bitmaps")));
        writeIcons(QDir(output.filePath("icons")));
    } catch (const std::exception& error) {
        std::fprintf(stderr, "velmora_art: %s\n", error.what());
        return 1;
    }
    return 0;
}
