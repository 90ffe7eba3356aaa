// The list's model over the lean rows: the texts it shows, its numbering
// through appends and clears, and the selected last row.
#include "tests/ui/test_main.h"
#include "ui/qt/report_list.h"

#include <QScrollBar>
#include <string>
#include <vector>

using velmora::forms::ListRows;

namespace {

ListRows rowsOf(const std::vector<std::string>& names) {
    ListRows rows;
    for (const std::string& name : names)
        rows.append(name);
    return rows;
}

} // namespace

class ReportListTest : public QObject {
    Q_OBJECT

private slots:
    void showsNamesDecodedAsFileNames_data();
    void showsNamesDecodedAsFileNames();
    void numbersRowsOnAndSelectsTheLast();
    void litRowSpansBothColumns_data();
    void litRowSpansBothColumns();
};

void ReportListTest::showsNamesDecodedAsFileNames_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("shown");
    // Written out by hand: UTF-8 decoded, a byte that cannot start or go on
    // a sequence shown as one U+FFFD, and a sequence cut short by the end of
    // the name as one U+FFFD a byte, as Qt shows such a file name anywhere.
    QTest::newRow("ascii") << QByteArray("index.html") << QStringLiteral(u"index.html");
    QTest::newRow("utf8/two-byte")
        << QByteArray("caf\xc3\xa9.txt") << QStringLiteral(u"caf\u00e9.txt");
    QTest::newRow("utf8/four-byte")
        << QByteArray("\xf0\x9f\x93\x84.md") << QStringLiteral(u"\U0001F4C4.md");
    QTest::newRow("not-utf8/latin1-byte")
        << QByteArray("caf\xe9.txt") << QStringLiteral(u"caf\uFFFD.txt");
    QTest::newRow("not-utf8/lone-continuation")
        << QByteArray("a\x80z") << QStringLiteral(u"a\uFFFDz");
    QTest::newRow("not-utf8/cut-sequence")
        << QByteArray("end\xe2\x82") << QStringLiteral(u"end\uFFFD\uFFFD");
    QTest::newRow("longest") << QByteArray(255, 'x') << QString(255, u'x');
    // Control bytes show escaped, as the console program writes them.
    QTest::newRow("control/newline-and-tab")
        << QByteArray("a\nb\tc.txt") << QStringLiteral(u"a\\nb\\tc.txt");
    QTest::newRow("control/escape-and-delete")
        << QByteArray("\x1b[1m\x7f.txt") << QStringLiteral(u"\\033[1m\\177.txt");
}

// The text a file name of these bytes gets anywhere else in Qt.
void ReportListTest::showsNamesDecodedAsFileNames() {
    QFETCH(QByteArray, bytes);
    QFETCH(QString, shown);
    velmora::qt::ReportList list;
    list.appendRows(rowsOf({"first", bytes.toStdString()}));
    QCOMPARE(list.name(1), shown);
    QCOMPARE(list.caption(1), QStringLiteral("2"));
}

void ReportListTest::numbersRowsOnAndSelectsTheLast() {
    velmora::qt::ReportList list;
    QCOMPARE(list.selectedRow(), -1);
    list.appendRows(rowsOf({"a", "b"}));
    list.appendRows(ListRows());
    list.appendRows(rowsOf({"c"}));
    QCOMPARE(list.count(), 3);
    QCOMPARE(list.caption(0), QStringLiteral("1"));
    QCOMPARE(list.caption(2), QStringLiteral("3"));
    QCOMPARE(list.name(2), QStringLiteral("c"));
    QCOMPARE(list.selectedRow(), 2);
    // One height for all rows, the one the first row's cells ask for.
    QCOMPARE(list.rowHeight(0), static_cast<const QAbstractItemView&>(list).sizeHintForRow(0));
    QCOMPARE(list.rowHeight(2), list.rowHeight(0));

    list.rows().clear();
    QCOMPARE(list.count(), 0);
    QCOMPARE(list.selectedRow(), -1);
    list.appendRows(rowsOf({"d"}));
    QCOMPARE(list.caption(0), QStringLiteral("1"));
    QCOMPARE(list.name(0), QStringLiteral("d"));
    QCOMPARE(list.selectedRow(), 0);
}

void ReportListTest::litRowSpansBothColumns_data() {
    QTest::addColumn<int>("rows");
    QTest::newRow("fits/no-scroll-bar") << 3;
    QTest::newRow("past-its-height/beside-the-scroll-bar") << 30;
}

// The columns keep 30 and 139 pixels whether or not the scroll bar takes
// its share, and the selected row is lit in both of them.
void ReportListTest::litRowSpansBothColumns() {
    QFETCH(int, rows);
    velmora::qt::ReportList list;
    list.resize(189, 145);
    std::vector<std::string> names;
    for (int i = 0; i < rows; ++i)
        names.push_back("name" + std::to_string(i));
    list.appendRows(rowsOf(names));
    list.show();
    QVERIFY(QTest::qWaitForWindowExposed(&list));
    QCOMPARE(list.verticalScrollBar()->isVisible(), rows > 10);
    QCOMPARE(list.columnWidth(0), 30);
    QCOMPARE(list.columnWidth(1), 139);
    const int row = list.selectedRow();
    QCOMPARE(row, rows - 1);
    const QModelIndex number = list.model()->index(row, 0);
    const QModelIndex name = list.model()->index(row, 1);
    QVERIFY(list.selectionModel()->isSelected(number));
    QVERIFY(list.selectionModel()->isSelected(name));
    QCOMPARE(list.visualRect(number).left(), 0);
    QCOMPARE(list.visualRect(name).right(), 30 + 139 - 1);
}

VELMORA_UI_TEST_MAIN(ReportListTest)
#include "report_list_test.moc"
