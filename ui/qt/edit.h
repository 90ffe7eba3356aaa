// A single-line edit that can keep its text unselected when tabbed into.
#pragma once

#include <QLineEdit>

namespace velmora::qt {

class Edit : public QLineEdit {
    Q_OBJECT
    Q_PROPERTY(bool autoSelect READ autoSelect WRITE setAutoSelect)
public:
    using QLineEdit::QLineEdit;

    bool autoSelect() const { return autoSelect_; }
    void setAutoSelect(bool on) { autoSelect_ = on; }

protected:
    void focusInEvent(QFocusEvent* event) override;

private:
    bool autoSelect_ = true;
};

} // namespace velmora::qt
