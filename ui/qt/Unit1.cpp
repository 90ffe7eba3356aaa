#include "ui/qt/Unit1.h"

#include "ui/qt/Unit2.h"
#include "ui/qt/application.h"
#include "ui_Unit1.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QGuiApplication>
#include <utility>

namespace velmora::qt {

using forms::MainControl;

namespace {

QString chooseFolder(QWidget* owner, const QString& caption) {
    return QFileDialog::getExistingDirectory(owner, caption, QString(), QFileDialog::ShowDirsOnly);
}

QByteArray bytesOf(const std::string& text) {
    return QByteArray(text.data(), static_cast<qsizetype>(text.size()));
}

} // namespace

TMainForm::TMainForm(QWidget* parent)
    : Form(parent), controls_(std::make_unique<Ui::TMainForm>()), pickFolder_(chooseFolder) {
    controls_->setupUi(this);
    fitToBackground(*controls_->MainImage);
    controls_->FolderEdit->setFocus();
    connectHandlers();
}

TMainForm::~TMainForm() = default;

void TMainForm::connectHandlers() {
    auto& c = *controls_;
    auto& l = logic_;
    using Logic = forms::TMainForm;
    connect(this, &qt::Form::activated, this, [&l] { l.FormActivate(); });
    const auto onMove = [&](qt::Image* image, void (Logic::*handler)()) {
        connect(image, &qt::Image::mouseMoved, this, [&l, handler] { (l.*handler)(); });
    };
    const auto onClick = [&](qt::Image* image, void (Logic::*handler)()) {
        connect(image, &qt::Image::clicked, this, [&l, handler] { (l.*handler)(); });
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
        return controls_->CloseAc;
    case MainControl::MinimizeAc:
        return controls_->MinimizeAc;
    case MainControl::RenameAc:
        return controls_->RenameAc;
    case MainControl::AboutAc:
        return controls_->AboutAc;
    case MainControl::FindAc:
        return controls_->FindAc;
    case MainControl::UPac:
        return controls_->UPac;
    case MainControl::LOac:
        return controls_->LOac;
    case MainControl::ListView:
        return controls_->ListView;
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
    return QFile::encodeName(controls_->FolderEdit->text()).toStdString();
}

void TMainForm::setFolderText(const std::string& text) {
    controls_->FolderEdit->setText(QFile::decodeName(bytesOf(text)));
}

void TMainForm::clearRows() {
    controls_->ListView->rows().clear();
}

void TMainForm::appendRows(forms::ListRows&& rows) {
    controls_->ListView->appendRows(std::move(rows));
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
    qt::Application::minimize();
}

void TMainForm::showAbout() {
    if (AboutForm != nullptr && !AboutForm->isVisible()) {
        AboutForm->show();
        AboutForm->activateWindow();
    }
}

} // namespace velmora::qt
