// A read-only list in report view: rows of a number and a name, one row
// selected at most, selected by hovering. Built on a flat model so that
// appending many rows at once costs one layout.
#pragma once

#include <QAbstractTableModel>
#include <QStringList>
#include <QTreeView>

namespace ui {

class ReportModel : public QAbstractTableModel {
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;

    void clear();
    // Appends rows numbered on from the current count, in one insertion.
    void appendNames(const QStringList& names);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    QStringList names_;
};

class ReportList : public QTreeView {
    Q_OBJECT
public:
    explicit ReportList(QWidget* parent = nullptr);

    ReportModel& rows() { return model_; }
    int count() const { return model_.rowCount(); }
    QString caption(int row) const;
    QString name(int row) const;
    int selectedRow() const;
    void selectRow(int row);

protected:
    void changeEvent(QEvent* event) override;

private:
    void hideSelectionWithoutFocus();

    ReportModel model_;
};

} // namespace ui
