// The cell table a load parses into: the same rows as the dialect reads, also where cells and
// line ends fall across the 64-byte blocks the parser scans, and rows changed in memory.
#include "storage/csv_cell_table.h"
#include "storage/csv_codec.h"

#include <QRandomGenerator>
#include <QTest>

class TestCsvCellTable : public QObject {
    Q_OBJECT

private slots:
    // Cells of every length up to a few blocks, quoted and plain, with each line end.
    void readsRowsAcrossBlocks() {
        QRandomGenerator random(515);
        const QString letters = QString::fromUtf8("abcXYZ üÄß€;\"\n");
        for (int round = 0; round < 200; ++round) {
            QList<QStringList> rows;
            for (int r = random.bounded(1, 40); r > 0; --r) {
                QStringList row;
                for (int c = random.bounded(0, 6); c > 0; --c) {
                    QString cell;
                    for (int i = random.bounded(0, 150); i > 0; --i)
                        cell += letters.at(random.bounded(letters.size()));
                    row.append(cell);
                }
                rows.append(row);
            }
            QByteArray bytes = csv::serialize(rows);
            if (round % 3 == 1) {
                bytes.replace("\r\n", "\n"); // cells hold no CR: only line ends change
            } else if (round % 3 == 2) {
                bytes.chop(2); // no line end after the last row
                if (rows.last().isEmpty())
                    rows.removeLast();
            }
            const csv::CellTable table = csv::CellTable::parse(bytes);
            QCOMPARE(table.rows(), rows);
            QCOMPARE(table.source(), bytes);
        }
    }

    void rowsChangeInMemory() {
        csv::CellTable table = csv::CellTable::parse("h1;h2\r\na;\"b;c\"\r\n\r\nd\r\n");
        QCOMPARE(table.takeFirstRow(), (QStringList{"h1", "h2"}));
        table.replaceRow(0, {"x", "y", "z"});
        table.appendRow({"\xEF\xBB\xBFw"}); // a cell starting with a byte-order mark keeps it
        QCOMPARE(table.rows(), (QList<QStringList>{{"x", "y", "z"}, {}, {"d"}, {"\uFEFFw"}}));
        QCOMPARE(table.cellUtf8(0, 2), "z");
        QCOMPARE(table.cellUtf8(2, 5), QByteArrayView());
        QCOMPARE(table.source(), QByteArray("h1;h2\r\na;\"b;c\"\r\n\r\nd\r\n"));
    }
};

QTEST_GUILESS_MAIN(TestCsvCellTable)
#include "tst_csv_cell_table.moc"
