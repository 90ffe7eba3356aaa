/*
 * Turns pointer moves and clicks on the main window's images into choosing a folder and renaming
 * its files. A move over a button's area shows its lit image, a move over the background hides it,
 * and the lit image takes the click. Find fills FolderEdit and sets FoundCount; Rename hands that
 * count, the box's text and LowerMode to the engine, whose names come back through ListSink. The
 * constructor runs setupUi first because the later steps use the controls it creates.
 */
#include "Unit1.h"

#include "Unit2.h"
#include "application.h"
#include "ui_Unit1.h"

#include "folder_count.h"
#include "renaming_pass.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QGuiApplication>

namespace {

QString chooseFolder(QWidget* owner, const QString& caption) {
    return QFileDialog::getExistingDirectory(owner, caption, QString(),
                                             QFileDialog::ShowDirsOnly);
}

// Collects the renamed names so that the list takes them in one insertion.
class ListSink final : public velmora::engine::RowSink {
public:
    explicit ListSink(ui::ReportList& list) : list_(list) {}
    void appendRow(std::string_view name) override {
        // The view need not end in a null byte, so its length goes along. decodeName is the
        // counterpart of the encodeName used on the folder.
        names_.append(QFile::decodeName(QByteArray(name.data(), static_cast<qsizetype>(name.size()))));
    }
    void showList() override { list_.setVisible(true); }
    // Has to be called after the pass, since the destructor drops names still waiting. Three names
    // in a cleared list select row 2; with no names the selection is left alone.
    void flush() {
        list_.rows().appendNames(names_);
        if (!names_.isEmpty())
            list_.selectRow(list_.count() - 1);
    }

private:
    ui::ReportList& list_;
    QStringList names_;
};

// Qt stacks override cursors, so each set needs one restore. The destructor gives it even when the
// pass throws; a copy would restore without having set.
class BusyCursor {
public:
    BusyCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BusyCursor() { QGuiApplication::restoreOverrideCursor(); }
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;
};

} // namespace

TMainForm::TMainForm(QWidget* parent)
    : ui::Form(parent), ui_(std::make_unique<Ui::TMainForm>()), pickFolder_(chooseFolder) {
    ui_->setupUi(this);
    fitToBackground(*ui_->MainImage);
    ui_->FolderEdit->setFocus();
    connectHandlers();
}

// Defined here because unique_ptr needs the complete Ui::TMainForm to delete it, and the header
// only declares that type.
TMainForm::~TMainForm() = default;

// Call once: a second call would make each event run its handler twice. UPin and LOin take clicks
// directly, with no need to light up first.
void TMainForm::connectHandlers() {
    auto& c = *ui_;
    connect(this, &ui::Form::activated, this, &TMainForm::FormActivate);
    connect(c.MainImage, &ui::Image::mouseMoved, this, &TMainForm::MainImageMouseMove);
    connect(c.CloseIn, &ui::Image::mouseMoved, this, &TMainForm::CloseInMouseMove);
    connect(c.MinimizeIn, &ui::Image::mouseMoved, this, &TMainForm::MinimizeInMouseMove);
    connect(c.FindIn, &ui::Image::mouseMoved, this, &TMainForm::FindInMouseMove);
    connect(c.RenameIn, &ui::Image::mouseMoved, this, &TMainForm::RenameInMouseMove);
    connect(c.AboutIn, &ui::Image::mouseMoved, this, &TMainForm::AboutInMouseMove);
    connect(c.CloseAc, &ui::Image::clicked, this, &TMainForm::CloseAcClick);
    connect(c.MinimizeAc, &ui::Image::clicked, this, &TMainForm::MinimizeAcClick);
    connect(c.FindAc, &ui::Image::clicked, this, &TMainForm::FindAcClick);
    connect(c.RenameAc, &ui::Image::clicked, this, &TMainForm::RenameAcClick);
    connect(c.AboutAc, &ui::Image::clicked, this, &TMainForm::AboutAcClick);
    connect(c.UPin, &ui::Image::clicked, this, &TMainForm::UPinClick);
    connect(c.LOin, &ui::Image::clicked, this, &TMainForm::LOinClick);
}

// Later activations leave LowerMode alone, so a mode picked with UPin survives leaving the window
// and coming back.
void TMainForm::FormActivate() {
    if (!activatedBefore_)
        LowerMode = true;
    activatedBefore_ = true;
}

void TMainForm::MainImageMouseMove() {
    for (ui::Image* lit : {ui_->MinimizeAc, ui_->CloseAc, ui_->FindAc, ui_->RenameAc, ui_->AboutAc}) {
        if (lit->isVisible())
            lit->hide();
    }
}

void TMainForm::CloseInMouseMove() { lightUp(ui_->CloseAc, ui_->MinimizeAc); }

void TMainForm::MinimizeInMouseMove() { lightUp(ui_->MinimizeAc, ui_->CloseAc); }

void TMainForm::FindInMouseMove() { lightUp(ui_->FindAc, ui_->RenameAc); }

void TMainForm::RenameInMouseMove() {
    // With an empty box FindAc still goes dark, but RenameAc is not lit.
    lightUp(ui_->RenameAc, ui_->FindAc, !ui_->FolderEdit->text().isEmpty());
}

void TMainForm::AboutInMouseMove() { lightUp(ui_->AboutAc, nullptr); }

// The pointer jumped straight from a neighbour onto this button, so clear the
// neighbour's light first: no background move came between to clear it.
void TMainForm::lightUp(ui::Image* lit, ui::Image* neighbour, bool condition) {
    if (neighbour != nullptr && neighbour->isVisible())
        neighbour->hide();
    if (condition)
        lit->show();
}

void TMainForm::CloseAcClick() {
    ui_->CloseAc->hide();
    close();
}

void TMainForm::MinimizeAcClick() {
    // Hidden now because the window goes away under the pointer, and no background move would come
    // to clear the light.
    ui_->MinimizeAc->hide();
    ui::Application::minimize();
}

void TMainForm::FindAcClick() {
    FoundCount = 0;
    // A visible list belongs to an earlier pass: its rows and folder go, so a cancel then leaves
    // the box empty. With no list shown, a cancel keeps the text already in the box.
    if (ui_->ListView->isVisible()) {
        ui_->ListView->rows().clear();
        ui_->ListView->hide();
        ui_->FolderEdit->clear();
    }
    const QString folder = pickFolder_(this, QStringLiteral("Select folder"));
    if (!folder.isEmpty())
        ui_->FolderEdit->setText(QDir::toNativeSeparators(folder));
    // Counted from the dialog's answer, not from the box: a cancel counts 0.
    FoundCount = velmora::engine::folderCount(QFile::encodeName(folder).toStdString());
    ui_->FindAc->hide();
}

void TMainForm::RenameAcClick() {
    // The box can be emptied by typing while the button is lit.
    const QString folder = ui_->FolderEdit->text();
    if (folder.isEmpty())
        return;
    ui_->ListView->rows().clear();
    {
        const BusyCursor busy;
        ListSink sink(*ui_->ListView);
        velmora::engine::runRenamingPass(QFile::encodeName(folder).toStdString(), LowerMode,
                                         FoundCount, sink);
        sink.flush();
    }
    ui_->RenameAc->hide();
}

void TMainForm::AboutAcClick() {
    if (AboutForm != nullptr && !AboutForm->isVisible()) {
        AboutForm->show();
        AboutForm->activateWindow();
    }
}

// RenameAcClick reads only the flag, so the image shown and LowerMode must change together, here
// and in LOinClick.
void TMainForm::UPinClick() {
    ui_->LOac->hide();
    ui_->UPac->show();
    LowerMode = false;
}

void TMainForm::LOinClick() {
    ui_->UPac->hide();
    ui_->LOac->show();
    LowerMode = true;
}
