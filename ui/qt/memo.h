// A multi-line text box that shows a fixed text whole: it never scrolls, by
// wheel, keys or a dragged selection, so its first line always shows.
#pragma once

#include <QPlainTextEdit>

namespace velmora::qt {

class Memo : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit Memo(QWidget* parent = nullptr);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void fitText();
};

} // namespace velmora::qt
