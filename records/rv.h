#pragma once

#include "records/record_filter.h"
#include "storage/csv_cell_table.h"

#include <QAbstractListModel>
#include <QStringList>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>
#include <functional>
#include <optional>

namespace records {
struct LoadedRecords;
struct RecordsOutcome;
struct RowKey;
} // namespace records

// The record list of the overview: the in-memory copy of the record database (`headers`,
// `original_data`: the rows in file order, held as one cell table), the rows it shows (all records
// or those the search texts select) and what the user does with a row. The selection is the
// selected record's position in `original_data`, so it stays with that record whatever rows the
// list shows.
class RV : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QStringList columns READ columns CONSTANT)
    Q_PROPERTY(QStringList headers READ headers NOTIFY headersChanged)
    Q_PROPERTY(QStringList searchTexts READ searchTexts NOTIFY searchTextsChanged)
    Q_PROPERTY(int selectedIndex READ selectedIndex NOTIFY selectedIndexChanged)
    Q_PROPERTY(int count READ count NOTIFY countChanged)
    // Keyboard use of the list (rv_keyboard.cpp): the shown row of the selected record, or -1.
    Q_PROPERTY(int selectedRow READ selectedRow NOTIFY selectedRowChanged)

public:
    enum Role { CellsRole = Qt::UserRole + 1, RecordIndexRole, UuidRole, SelectedRole };
    Q_ENUM(Role)

    explicit RV(QObject* parent = nullptr);
    ~RV() override;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    QStringList columns() const;
    QStringList headers() const { return m_headers; }
    // Row i is the record at position i; cell(i, 0) its UUID.
    const csv::CellTable& original_data() const { return m_original_data; }
    QStringList searchTexts() const { return m_searchTexts; }
    int selectedIndex() const { return m_selectedIndex; }
    int count() const { return static_cast<int>(m_shown.size()); }

    // Replaces the in-memory copy (as a load does) and shows the records the search texts select.
    void setTable(QStringList headers, csv::CellTable rows);

    // Reads the record database into the list (behind the busy overlay). A lock failure offers a
    // retry; a missing or unreadable file is reported and leaves the list as it was. When the
    // file holds the very bytes of the last load and the list has not been changed since, the
    // list keeps its rows. After any load the list shows the records the search texts select.
    Q_INVOKABLE void load_csv_data();
    // An edit of the record at `index`: the list shows `edited` at once, and the file follows
    // behind the overlay. The row of the record database that the record was before the edit (a
    // blank line gains cells) is replaced in what the file holds at that moment; every other row
    // stays as it is. No such row in the file: an alert. Should the file not take the edit (the
    // retry dialog closed without retrying, or another failure), the list shows the record as
    // stored again rather than an edit that is not there.
    void storeEdit(int index, const QStringList& edited);

    // Both show the records the search texts select; update_table after the records changed.
    Q_INVOKABLE void update_table();
    Q_INVOKABLE void filter_table();
    Q_INVOKABLE void setSearchText(int field, const QString& text);

    // The record as held in `original_data`, filled up to the UUID and the seven fields.
    Q_INVOKABLE QStringList card_data(int index) const;
    void appendRecord(const QStringList& record);
    void replaceRecord(int index, const QStringList& record);

    // Left click on a row.
    Q_INVOKABLE void selectRecord(int index);
    // Right click on a row (or the context-menu key at the selected row), before the view opens
    // the row menu there: the row becomes the selected one, as the menu acts on the selected row.
    Q_INVOKABLE void prepareRowMenu(int index);
    // The row menu's entry; returns whether the menu is to close.
    Q_INVOKABLE bool menu_callback(const QString& text_item);
    // Double click on a row: reads the record from the file (the first row with its UUID) and
    // shows it on `datensatz_screen`, whose `update_details(QVariantList)` gets the record as a
    // list of {"name": column, "value": cell} maps in header order (empty when no row matched).
    // A blank line has no UUID, so no row matches it: not even one whose UUID cell is empty.
    Q_INVOKABLE void openDetails(int index);

    // Keyboard use of the list (rv_keyboard.cpp).
    int selectedRow() const;
    // Up (-1) and Down (+1), Page Up and Page Down (minus or plus the rows the view shows at
    // once): selects the shown row `step` rows away from the selected one, stopping at the first
    // and last row; without a shown selection, the first row.
    Q_INVOKABLE void moveSelection(int step);
    // Home and End: selects the first or the last shown row.
    Q_INVOKABLE void selectFirstRow();
    Q_INVOKABLE void selectLastRow();
    // Enter: opens the selected record as a double click does; false when no row is selected.
    Q_INVOKABLE bool openSelected();

signals:
    void headersChanged();
    void searchTextsChanged();
    void selectedIndexChanged();
    void countChanged();
    void selectedRowChanged();
    // A load has finished: the in-memory copy is what the file held (replaced, or kept when the
    // file still held the bytes of the last load).
    void loaded();
    // The shown rows are others than before, not just more at the end: the view shows the list
    // from its top again.
    void rowsReplaced();
    // The row menu's "Bearbeiten" on the selected record: the view opens the edit dialog.
    void editRequested(int index);

private:
    // How many rows before `index` carry the same UUID (a blank row has none): with the UUID it
    // names the row in a file where a UUID occurs more than once.
    int occurrenceOfRecord(int index) const;
    // Which row of the record database the record at `index` is: its UUID (none for a blank
    // line) and how many rows before it carry the same, as the list holds them now.
    records::RowKey rowKey(int index) const;
    // The position of the `occurrence`-th row whose UUID cell is `uuidCell` (none for a blank
    // row), or -1.
    int recordOfOccurrence(const std::optional<QByteArray>& uuidCell, int occurrence) const;
    std::optional<QByteArrayView> uuidCell(int index) const;
    void storeRecord(const records::RowKey& stored, const QStringList& record,
                     std::function<void()> givenUp);
    // Whether the records behind the shown positions may hold other cells than before.
    enum class RecordsChanged { No, Yes };
    void showRows(QList<int> rows, RecordsChanged recordsChanged);
    void showMatching(RecordsChanged recordsChanged);
    void takeLoaded(records::LoadedRecords&& loaded);
    void takeLoadOutcome(const records::RecordsOutcome& outcome);
    void refreshSelectionRow(int recordIndex);
    int rowOfRecord(int recordIndex) const;
    // `uuid` is nothing for a blank line.
    void readDetails(const std::optional<QString>& uuid);

    QStringList m_headers;
    csv::CellTable m_original_data;
    bool m_editedSinceLoad = false; // added or edited records the file may not hold
    QList<int> m_shown;             // positions in m_original_data, ascending
    QStringList m_searchTexts;
    records::RecordFilter m_filter;
    int m_selectedIndex = -1;
};
