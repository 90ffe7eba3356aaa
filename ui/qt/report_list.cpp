#include "ui/qt/report_list.h"

#include "engine/visible_name.h"

#include <QEvent>
#include <QFile>
#include <QHeaderView>
#include <utility>

namespace velmora::qt {

void ReportModel::clear() {
    if (rows_.empty())
        return;
    beginResetModel();
    rows_.clear();
    endResetModel();
}

void ReportModel::appendRows(velmora::forms::ListRows&& rows) {
    if (rows.empty())
        return;
    const int first = rowCount();
    beginInsertRows({}, first, first + static_cast<int>(rows.size()) - 1);
    if (rows_.empty())
        rows_ = std::move(rows);
    else
        rows_.append(rows);
    endInsertRows();
}

int ReportModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int ReportModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : 2;
}

QVariant ReportModel::data(const QModelIndex& index, int role) const {
    if (role != Qt::DisplayRole || !index.isValid())
        return {};
    if (index.column() == 0)
        return QString::number(index.row() + 1);
    // A control byte would show as a gap or end the line: it shows escaped,
    // as the console program writes it.
    const std::string name =
        engine::withVisibleControls(rows_.name(static_cast<std::size_t>(index.row())));
    return QFile::decodeName(QByteArray(name.data(), static_cast<qsizetype>(name.size())));
}

QVariant ReportModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    return section == 0 ? QStringLiteral("#") : QStringLiteral("Filename");
}

ReportList::ReportList(QWidget* parent) : QTableView(parent) {
    // Hidden before the model comes: a shown header measures its texts.
    horizontalHeader()->hide();
    verticalHeader()->hide();
    setModel(&model_);
    setShowGrid(false);
    setWordWrap(false);
    setCornerButtonEnabled(false);
    // Tab leaves the list, as from any other control.
    setTabKeyNavigation(false);
    setEditTriggers(NoEditTriggers);
    setSelectionMode(SingleSelection);
    setSelectionBehavior(SelectRows);
    // Selecting a row must not scroll the list away from its first rows.
    setAutoScroll(false);
    // Fixed columns, whatever the scroll bar leaves; a lit row spans both.
    horizontalHeader()->setMinimumSectionSize(0);
    horizontalHeader()->setStretchLastSection(false);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    setColumnWidth(0, kNumberWidth);
    setColumnWidth(1, kNameWidth);
    // All rows share one height (fitRowHeight): no row is measured on its own.
    verticalHeader()->setMinimumSectionSize(0);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    setMouseTracking(true);
    connect(this, &QAbstractItemView::entered, this,
            [this](const QModelIndex& index) { setCurrentRow(index.row()); });
    hideSelectionWithoutFocus();
}

void ReportList::appendRows(velmora::forms::ListRows&& rows) {
    if (rows.empty())
        return;
    // Before the rows exist: a new height given to existing rows is a
    // resize of each of them.
    if (count() == 0)
        fitRowHeight();
    model_.appendRows(std::move(rows));
    setCurrentRow(count() - 1);
}

// Every row is one line of text with the item's margins: the height a cell
// showing the first row's number asks for.
void ReportList::fitRowHeight() {
    ensurePolished();
    QStyleOptionViewItem cell;
    initViewItemOption(&cell);
    cell.features |= QStyleOptionViewItem::HasDisplay;
    cell.text = QStringLiteral("1");
    const int height =
        style()->sizeFromContents(QStyle::CT_ItemViewItem, &cell, QSize(), this).height();
    if (height > 0 && height != verticalHeader()->defaultSectionSize())
        verticalHeader()->setDefaultSectionSize(height);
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

void ReportList::setCurrentRow(int row) {
    selectionModel()->setCurrentIndex(model_.index(row, 0), QItemSelectionModel::ClearAndSelect |
                                                                QItemSelectionModel::Rows);
}

void ReportList::changeEvent(QEvent* event) {
    QTableView::changeEvent(event);
    if (event->type() == QEvent::PaletteChange)
        hideSelectionWithoutFocus();
    else if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
        fitRowHeight();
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

void ReportList::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
    // The table's own answer calls the row focused whenever it becomes
    // current; the item view's does all else.
    if (hasFocus())
        QTableView::currentChanged(current, previous);
    else
        QAbstractItemView::currentChanged(current, previous);
}

} // namespace velmora::qt
