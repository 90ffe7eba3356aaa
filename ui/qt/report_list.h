// A read-only list in report view: rows of a number and a name, one row
// selected at most, selected by hovering. Its model reads the names from the
// lean rows and makes a row's text only when the row is shown, and the view
// keeps nothing per row but its height in the hidden row header, so a
// million rows cost little more than their names.
#pragma once

#include "forms/list_rows.h"
#include "forms/skin_facts.h"

#include <QAbstractTableModel>
#include <QTableView>

namespace velmora::qt {

class ReportModel : public QAbstractTableModel {
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;

    void clear();
    // Appends rows numbered on from the current count, in one insertion;
    // takes the rows' memory when the list is empty.
    void appendRows(velmora::forms::ListRows&& rows);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    velmora::forms::ListRows rows_;
};

class ReportList : public QTableView {
    Q_OBJECT
public:
    explicit ReportList(QWidget* parent = nullptr);

    // The columns' widths: the row number's, then the name's.
    static constexpr int kNumberWidth = forms::skin::kNumberColumnWidth;
    static constexpr int kNameWidth = forms::skin::kNameColumnWidth;

    ReportModel& rows() { return model_; }
    // Appends rows and selects the last one.
    void appendRows(velmora::forms::ListRows&& rows);
    int count() const { return model_.rowCount(); }
    QString caption(int row) const;
    QString name(int row) const;
    int selectedRow() const;
    // Makes the row current and the only selected one.
    void setCurrentRow(int row);

protected:
    void changeEvent(QEvent* event) override;
    // Tells assistive technology of a new current row only while the list
    // has the keyboard: hovering and new rows move it while the keyboard
    // stays in the folder box.
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;

private:
    void hideSelectionWithoutFocus();
    void fitRowHeight();

    ReportModel model_;
};

} // namespace velmora::qt
