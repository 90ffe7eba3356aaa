// Draws the Velmora skin bitmaps and application icons into a folder.

#include "art/bitmap_list.h"
#include "art/src/about_window_art.h"
#include "art/src/app_icon_art.h"
#include "art/src/ico_file.h"
#include "art/src/image_files.h"
#include "art/src/main_window_art.h"

#include <QDir>
#include <QGuiApplication>
#include <QPainter>

#include <array>
#include <cstdio>
#include <exception>

namespace velmora::art {
namespace {

// How each skin bitmap is drawn, under the name the windows load it by.
struct Drawing {
    static QImage MainImage(int scale) { return main_window_art::background(scale); }
    static QImage CloseIn(int scale) { return main_window_art::closeButton(false, scale); }
    static QImage CloseAc(int scale) { return main_window_art::closeButton(true, scale); }
    static QImage MinimizeIn(int scale) { return main_window_art::minimizeButton(false, scale); }
    static QImage MinimizeAc(int scale) { return main_window_art::minimizeButton(true, scale); }
    static QImage RenameIn(int scale) { return main_window_art::renameButton(false, scale); }
    static QImage RenameAc(int scale) { return main_window_art::renameButton(true, scale); }
    static QImage AboutIn(int scale) { return main_window_art::aboutButton(false, scale); }
    static QImage AboutAc(int scale) { return main_window_art::aboutButton(true, scale); }
    static QImage FindIn(int scale) { return main_window_art::findButton(false, scale); }
    static QImage FindAc(int scale) { return main_window_art::findButton(true, scale); }
    static QImage UPin(int scale) { return main_window_art::upperCaseTab(false, scale); }
    static QImage UPac(int scale) { return main_window_art::upperCaseTab(true, scale); }
    static QImage LOin(int scale) { return main_window_art::lowerCaseTab(false, scale); }
    static QImage LOac(int scale) { return main_window_art::lowerCaseTab(true, scale); }
    static QImage Image1(int scale) { return about_window_art::background(scale); }
    static QImage OKin(int scale) { return about_window_art::okButton(false, scale); }
    static QImage OKac(int scale) { return about_window_art::okButton(true, scale); }
};

struct Bitmap {
    const char* name;
    QImage (*draw)(int scale);
};

// The list decides what is drawn; a listed bitmap without a drawing does not
// compile.
#define VELMORA_BITMAP(name) Bitmap{#name, &Drawing::name},
const std::array bitmaps{VELMORA_FOR_EACH_BITMAP(VELMORA_BITMAP)};
#undef VELMORA_BITMAP

// NAME.bmp for screens at 1 device pixel per pixel, NAME@2x.bmp drawn at
// twice the resolution for high-density screens.
void writeBitmaps(const QDir& folder) {
    for (const Bitmap& bitmap : bitmaps) {
        const QString name = QString::fromLatin1(bitmap.name);
        image_files::saveBmp24(bitmap.draw(1), folder.filePath(name + QStringLiteral(".bmp")));
        image_files::saveBmp24(bitmap.draw(2), folder.filePath(name + QStringLiteral("@2x.bmp")));
    }
}

void writeIcons(const QDir& icons) {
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
} // namespace velmora::art

int main(int argc, char* argv[]) {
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
        velmora::art::image_files::makeDirectory(output.filePath("bitmaps"));
        velmora::art::image_files::makeDirectory(output.filePath("icons"));
        velmora::art::writeBitmaps(QDir(output.filePath("bitmaps")));
        velmora::art::writeIcons(QDir(output.filePath("icons")));
    } catch (const std::exception& error) {
        std::fprintf(stderr, "velmora_art: %s\n", error.what());
        return 1;
    }
    return 0;
}
