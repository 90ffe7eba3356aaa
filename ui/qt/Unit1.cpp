#include "ui/qt/Unit1.h"

#include "forms/skin_facts.h"
#include "ui/qt/Unit2.h"
#include "ui/qt/application.h"
#include "ui/qt/taskbar_progress.h"
#include "ui_Unit1.h"

#include <QCloseEvent>
#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMimeData>
#include <QThread>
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

// The one local folder a drag carries, or an empty text.
QString droppedFolder(const QMimeData* data) {
    if (data == nullptr || !data->hasUrls() || data->urls().size() != 1)
        return {};
    const QString path = data->urls().front().toLocalFile();
    return !path.isEmpty() && QFileInfo(path).isDir() ? path : QString();
}

QColor colourOf(forms::skin::Rgb rgb) {
    return QColor(rgb.red, rgb.green, rgb.blue);
}

// The note over the list's foot, in the list's letters and hint colours; a
// label, so that screen readers read its text.
QLabel* makeNote(QWidget* window, const QWidget& list) {
    auto* note = new QLabel(window);
    note->setObjectName(QStringLiteral("Note"));
    note->setFont(list.font());
    note->setWordWrap(true);
    note->setTextFormat(Qt::PlainText);
    note->setMargin(forms::skin::kNotePadding);
    note->setAutoFillBackground(true);
    QPalette colours = note->palette();
    colours.setColor(QPalette::Window, colourOf(forms::skin::kNoteBackground));
    colours.setColor(QPalette::WindowText, colourOf(forms::skin::kNoteText));
    note->setPalette(colours);
    note->hide();
    return note;
}

} // namespace

TMainForm::TMainForm(QWidget* parent)
    : Form(parent), controls_(std::make_unique<Ui::TMainForm>()), pickFolder_(chooseFolder) {
    controls_->setupUi(this);
    fitToBackground(*controls_->MainImage);
    controls_->FolderEdit->setFocus();
    controls_->FolderEdit->installEventFilter(this);
    connectHandlers();
    exposeControls();
    note_ = makeNote(this, *controls_->ListView);
    // A folder dropped on the box opens it too, rather than typing its path.
    setAcceptDrops(true);
    controls_->FolderEdit->setAcceptDrops(false);
}

void TMainForm::openFolder(const QString& folder) {
    logic_.OpenFolder(QFile::encodeName(QDir::toNativeSeparators(folder)).toStdString());
}

void TMainForm::dragEnterEvent(QDragEnterEvent* event) {
    if (!logic_.commandRunning() && !droppedFolder(event->mimeData()).isEmpty())
        event->acceptProposedAction();
}

void TMainForm::dropEvent(QDropEvent* event) {
    const QString folder = droppedFolder(event->mimeData());
    if (folder.isEmpty())
        return;
    event->acceptProposedAction();
    openFolder(folder);
}

TMainForm::~TMainForm() {
    // The pass reports to this window: it must end first.
    if (worker_ != nullptr) {
        logic_.stopPass();
        worker_->wait();
        delete worker_;
    }
}

void TMainForm::closeEvent(QCloseEvent* event) {
    if (!logic_.FormCloseQuery()) {
        event->ignore();
        return;
    }
    Form::closeEvent(event);
}

void TMainForm::keyPressEvent(QKeyEvent* event) {
    if (event->matches(QKeySequence::Undo) && logic_.UndoKey()) {
        event->accept();
        return;
    }
    Form::keyPressEvent(event);
}

// The box keeps Ctrl+Z for itself even with nothing to undo; it has it only
// while it has typing of its own to take back.
bool TMainForm::eventFilter(QObject* watched, QEvent* event) {
    if (watched == controls_->FolderEdit && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->matches(QKeySequence::Undo) &&
        !controls_->FolderEdit->isUndoAvailable())
        return logic_.UndoKey();
    return Form::eventFilter(watched, event);
}

// Names, roles and press actions for assistive technology.
void TMainForm::exposeControls() {
    exposeImages<forms::TMainForm>(logic_, forms::kMainImages, forms::kMainClicks,
                                   forms::kMainKeys);
    for (const forms::AccessibleWindow& window : forms::kMainWindows)
        childNamed<QWidget>(window.control)
            ->setAccessibleName(
                QString::fromUtf8(window.name.data(), static_cast<qsizetype>(window.name.size())));
}

void TMainForm::connectHandlers() {
    auto& l = logic_;
    connect(this, &qt::Form::activated, this, [&l] { l.FormActivate(); });
    routeTo<forms::TMainForm>(l, forms::kMainMoves, forms::kMainClicks);
    bindKeys<forms::TMainForm>(l, forms::kMainKeys, forms::kMainClicks);
    for (const auto& [control, name] : forms::kMainControls)
        shownControls_[static_cast<std::size_t>(control)] = childNamed<QWidget>(name);
}

bool TMainForm::isShown(MainControl c) const {
    return !shownControls_[static_cast<std::size_t>(c)]->isHidden();
}

void TMainForm::setShown(MainControl c, bool shown) {
    shownControls_[static_cast<std::size_t>(c)]->setVisible(shown);
}

std::string TMainForm::folderText() const {
    return QFile::encodeName(controls_->FolderEdit->text()).toStdString();
}

void TMainForm::setFolderText(const std::string& text) {
    controls_->FolderEdit->setText(QFile::decodeName(bytesOf(text)));
}

// Setting the text anew is the one way to empty a line edit's undo history;
// the caret and the selection are put back as they were.
void TMainForm::forgetTyping() {
    QLineEdit& box = *controls_->FolderEdit;
    const int caret = box.cursorPosition();
    const int start = box.selectionStart();
    const int length = box.selectionLength();
    box.setText(box.text());
    if (length == 0)
        box.setCursorPosition(caret);
    else if (caret == start)
        box.setSelection(start + length, -length);
    else
        box.setSelection(start, length);
}

void TMainForm::clearRows() {
    controls_->ListView->rows().clear();
}

void TMainForm::appendRows(forms::ListRows&& rows) {
    controls_->ListView->appendRows(std::move(rows));
}

std::string TMainForm::pickFolder(const std::string& caption) {
    const QString folder = pickFolder_(this, QString::fromLocal8Bit(bytesOf(caption)));
    // Without a window manager the keyboard would stay where the dialog
    // left it, on the root window.
    if (isVisible() && !isMinimized())
        activateWindow();
    return QFile::encodeName(QDir::toNativeSeparators(folder)).toStdString();
}

void TMainForm::showNote(const std::string& text) {
    if (text.empty()) {
        note_->hide();
        note_->clear();
        return;
    }
    note_->setText(QFile::decodeName(bytesOf(text)));
    // Inside the list's sunken edge, which stays as it was.
    const int edge = controls_->ListView->frameWidth();
    const QRect area = controls_->ListView->geometry().adjusted(edge, edge, -edge, -edge);
    const int height = std::min(area.height(), note_->heightForWidth(area.width()));
    note_->setGeometry(area.x(), area.bottom() + 1 - height, area.width(), height);
    note_->raise();
    note_->show();
}

void TMainForm::setBusy(bool busy) {
    if (busy)
        QGuiApplication::setOverrideCursor(Qt::BusyCursor);
    else
        QGuiApplication::restoreOverrideCursor();
}

void TMainForm::runAside(std::function<void()> work, std::function<void()> done) {
    worker_ = QThread::create(std::move(work));
    // Queued behind every task the work posted, so done comes last.
    connect(worker_, &QThread::finished, this, [this, done = std::move(done)] {
        worker_->wait();
        delete worker_;
        worker_ = nullptr;
        done();
    });
    worker_->start();
}

void TMainForm::post(std::function<void()> task) {
    QMetaObject::invokeMethod(this, std::move(task), Qt::QueuedConnection);
}

void TMainForm::showProgress(std::size_t done, std::size_t total) {
    showTaskbarProgress(done, total);
}

void TMainForm::hideWindows() {
    if (AboutForm != nullptr)
        AboutForm->hide();
    hide();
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
