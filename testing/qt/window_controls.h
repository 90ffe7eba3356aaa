// The windows' controls, found by the names Unit1.ui and Unit2.ui give them.
// Shared by the window tests and the window benchmark; no program includes it.
#pragma once

#include "ui/qt/Unit1.h"
#include "ui/qt/Unit2.h"
#include "ui/qt/edit.h"
#include "ui/qt/image.h"
#include "ui/qt/memo.h"
#include "ui/qt/report_list.h"

#include <QLabel>
#include <QWidget>

namespace velmora::test {

// A control the window must have; a missing one ends the test program, since
// nothing after it could be checked.
template <class Control> Control* named(const QWidget& window, const char* name) {
    auto* control = window.findChild<Control*>(QLatin1String(name));
    if (!control)
        qFatal("%s has no %s", qPrintable(window.objectName()), name);
    return control;
}

struct MainControls {
    const QWidget& window;
    qt::Image* MainImage = named<qt::Image>(window, "MainImage");
    qt::Image* CloseIn = named<qt::Image>(window, "CloseIn");
    qt::Image* CloseAc = named<qt::Image>(window, "CloseAc");
    qt::Image* MinimizeIn = named<qt::Image>(window, "MinimizeIn");
    qt::Image* MinimizeAc = named<qt::Image>(window, "MinimizeAc");
    qt::Image* RenameIn = named<qt::Image>(window, "RenameIn");
    qt::Image* RenameAc = named<qt::Image>(window, "RenameAc");
    qt::Image* AboutIn = named<qt::Image>(window, "AboutIn");
    qt::Image* AboutAc = named<qt::Image>(window, "AboutAc");
    qt::Image* FindIn = named<qt::Image>(window, "FindIn");
    qt::Image* FindAc = named<qt::Image>(window, "FindAc");
    qt::Image* UPin = named<qt::Image>(window, "UPin");
    qt::Image* UPac = named<qt::Image>(window, "UPac");
    qt::Image* LOin = named<qt::Image>(window, "LOin");
    qt::Image* LOac = named<qt::Image>(window, "LOac");
    QLabel* EMail = named<QLabel>(window, "EMail");
    qt::Edit* FolderEdit = named<qt::Edit>(window, "FolderEdit");
    qt::ReportList* ListView = named<qt::ReportList>(window, "ListView");
};

struct AboutControls {
    const QWidget& window;
    qt::Image* Image1 = named<qt::Image>(window, "Image1");
    qt::Image* OKin = named<qt::Image>(window, "OKin");
    qt::Image* OKac = named<qt::Image>(window, "OKac");
    qt::Memo* Memo = named<qt::Memo>(window, "Memo");
};

inline MainControls controlsOf(const qt::TMainForm& form) {
    return MainControls{form};
}
inline AboutControls controlsOf(const qt::TAboutForm& form) {
    return AboutControls{form};
}

} // namespace velmora::test
