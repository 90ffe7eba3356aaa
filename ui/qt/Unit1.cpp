#include "ui/qt/Unit1.h"

#include "ui/qt/Unit2.h"
#include "ui/qt/application.h"
#include "ui_Unit1.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QGuiApplication>
#include <utility>

using velmora::forms::MainControl;

namespace {

QString chooseFolder(QWidget* owner, const QString& caption) {
    return QFileDialog::getExistingDirectory(owner, caption, QString(), QFileDialog::ShowDirsOnly);
}

QByteArray bytesOf(const std::string& text) {
    return QByteArray(text.data(), static_cast<qsizetype>(text.size()));
}

} // namespace

TMainForm::TMainForm(QWidget* parent)
    : ui::Form(parent), ui_(std::make_unique<Ui::TMainForm>()), pickFolder_(chooseFolder) {
    ui_->setupUi(this);
    fitToBackground(*ui_->MainImage);
    ui_->FolderEdit->setFocus();
    connectHandlers();
}

TMainForm::~TMainForm() = default;

void TMainForm::connectHandlers() {
    auto& c = *ui_;
    auto& l = logic_;
    using Logic = velmora::forms::TMainForm;
    connect(this, &ui::Form::activated, this, [&l] { l.FormActivate(); });
    const auto onMove = [&](ui::Image* image, void (Logic::*handler)()) {
        connect(image, &ui::Image::mouseMoved, this, [&l, handler] { (l.*handler)(); });
    };
    const auto onClick = [&](ui::Image* image, void (Logic::*handler)()) {
        connect(image, &ui::Image::clicked, this, [&l, handler] { (l.*handler)(); });
    };
    onMove(c.MainImage, &Logic::MainImageMouseMove);
    onMove(c.CloseIn, &Logic::CloseInMouseMove);
    onMove(c.MinimizeIn, &Logic::MinimizeInMouseMove);
    onMove(c.FindIn, &Logic::FindInMouseMove);
    onMove(c.RenameIn, &Logic::RenameInMouseMove);
    onMove(c.AboutIn, &Logic::AboutInMouseMove);
    onClick(c.CloseAc, &Logic::CloseAcClick);
    onClick(c.MinimizeAc, &Logic::MinimizeAcClick);
    onClick(c.FindAc, &Logic::FindAcClick);
    onClick(c.RenameAc, &Logic::RenameAcClick);
    onClick(c.AboutAc, &Logic::AboutAcClick);
    onClick(c.UPin, &Logic::UPinClick);
    onClick(c.LOin, &Logic::LOinClick);
}

QWidget* TMainForm::control(MainControl control) const {
    switch (control) {
    case MainControl::CloseAc:
        return ui_->CloseAc;
    case MainControl::MinimizeAc:
        return ui_->MinimizeAc;
    case MainControl::RenameAc:
        return ui_->RenameAc;
    case MainControl::AboutAc:
        return ui_->AboutAc;
    case MainControl::FindAc:
        return ui_->FindAc;
    case MainControl::UPac:
        return ui_->UPac;
    case MainControl::LOac:
        return ui_->LOac;
    case MainControl::ListView:
        return ui_->ListView;
    }
    return nullptr;
}

bool TMainForm::isShown(MainControl c) const {
    return !control(c)->isHidden();
}

void TMainForm::setShown(MainControl c, bool shown) {
    control(c)->setVisible(shown);
}

std::string TMainForm::folderText() const {
    return QFile::encodeName(ui_->FolderEdit->text()).toStdString();
}

void TMainForm::setFolderText(const std::string& text) {
    ui_->FolderEdit->setText(QFile::decodeName(bytesOf(text)));
}

void TMainForm::clearRows() {
    ui_->ListView->rows().clear();
}

void TMainForm::appendRows(velmora::forms::ListRows&& rows) {
    ui_->ListView->appendRows(std::move(rows));
}

std::string TMainForm::pickFolder(const std::string& caption) {
    const QString folder = pickFolder_(this, QString::fromLocal8Bit(bytesOf(caption)));
    return QFile::encodeName(QDir::toNativeSeparators(folder)).toStdString();
}

void TMainForm::setBusy(bool busy) {
    if (busy)
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QGuiApplication::restoreOverrideCursor();
}

void TMainForm::closeWindow() {
    close();
}

void TMainForm::minimizeApplication() {
    ui::Application::minimize();
}

void TMainForm::showAbout() {
    if (AboutForm != nullptr && !AboutForm->isVisible()) {
        AboutForm->show();
        AboutForm->activateWindow();
    }
}
