#include "ui/qt/report_list.h"

#include <QEvent>
#include <QHeaderView>

namespace ui {

void ReportModel::clear() {
    if (names_.isEmpty())
        return;
    beginResetModel();
    names_.clear();
    endResetModel();
}

void ReportModel::appendNames(const QStringList& names) {
    if (names.isEmpty())
        return;
    const int first = static_cast<int>(names_.size());
    beginInsertRows({}, first, first + static_cast<int>(names.size()) - 1);
    names_.append(names);
    endInsertRows();
}

int ReportModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(names_.size());
}

int ReportModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : 2; }

QVariant ReportModel::data(const QModelIndex& index, int role) const {
    if (role != Qt::DisplayRole || !index.isValid())
        return {};
    return index.column() == 0 ? QVariant(QString::number(index.row() + 1))
                               : QVariant(names_.at(index.row()));
}

QVariant ReportModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    return section == 0 ? QStringLiteral("#") : QStringLiteral("Filename");
}

ReportList::ReportList(QWidget* parent) : QTreeView(parent) {
    setModel(&model_);
    setRootIsDecorated(false);
    setItemsExpandable(false);
    setUniformRowHeights(true);
    setHeaderHidden(true);
    setEditTriggers(NoEditTriggers);
    setSelectionMode(SingleSelection);
    setSelectionBehavior(SelectRows);
    setAllColumnsShowFocus(true);
    // Selecting a row must not scroll the list away from its first rows.
    setAutoScroll(false);
    header()->setStretchLastSection(false);
    header()->resizeSection(0, 30);
    header()->resizeSection(1, 139);
    setMouseTracking(true);
    connect(this, &QAbstractItemView::entered, this,
            [this](const QModelIndex& index) { selectRow(index.row()); });
    hideSelectionWithoutFocus();
}

QString ReportList::caption(int row) const {
    return model_.data(model_.index(row, 0), Qt::DisplayRole).toString();
}

QString ReportList::name(int row) const {
    return model_.data(model_.index(row, 1), Qt::DisplayRole).toString();
}

int ReportList::selectedRow() const {
    const QModelIndexList selected = selectionModel()->selectedRows();
    return selected.isEmpty() ? -1 : selected.first().row();
}

void ReportList::selectRow(int row) {
    selectionModel()->setCurrentIndex(model_.index(row, 0),
                                      QItemSelectionModel::ClearAndSelect |
                                          QItemSelectionModel::Rows);
}

void ReportList::changeEvent(QEvent* event) {
    QTreeView::changeEvent(event);
    if (event->type() == QEvent::PaletteChange)
        hideSelectionWithoutFocus();
}

void ReportList::hideSelectionWithoutFocus() {
    // Qt draws with the Inactive group whenever the list lacks the focus.
    QPalette colours = palette();
    if (colours.color(QPalette::Inactive, QPalette::Highlight) ==
        colours.color(QPalette::Inactive, QPalette::Base))
        return;
    colours.setColor(QPalette::Inactive, QPalette::Highlight,
                     colours.color(QPalette::Inactive, QPalette::Base));
    colours.setColor(QPalette::Inactive, QPalette::HighlightedText,
                     colours.color(QPalette::Inactive, QPalette::Text));
    setPalette(colours);
}

} // namespace ui
