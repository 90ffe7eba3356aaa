#include "ui/qt/memo.h"

#include <QEvent>
#include <QScrollBar>
#include <algorithm>

namespace velmora::qt {

namespace {

// Holds a scroll bar at its start whatever range the text asks for.
void pin(QScrollBar* bar) {
    QObject::connect(bar, &QScrollBar::rangeChanged, bar, [bar] { bar->setRange(0, 0); });
    bar->setRange(0, 0);
}

} // namespace

Memo::Memo(QWidget* parent) : QPlainTextEdit(parent) {
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    pin(verticalScrollBar());
    pin(horizontalScrollBar());
    connect(document(), &QTextDocument::blockCountChanged, this, &Memo::fitText);
}

void Memo::resizeEvent(QResizeEvent* event) {
    QPlainTextEdit::resizeEvent(event);
    fitText();
}

void Memo::changeEvent(QEvent* event) {
    QPlainTextEdit::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        fitText();
}

// The text's margin shrinks, down to none, until every line fits the box.
void Memo::fitText() {
    const int lines = document()->blockCount();
    const int spare = viewport()->height() - lines * fontMetrics().lineSpacing();
    const qreal margin = std::clamp(spare / 2, 0, 4);
    if (document()->documentMargin() != margin)
        document()->setDocumentMargin(margin);
}

} // namespace velmora::qt
