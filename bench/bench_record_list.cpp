// One keystroke in the overview's real list: the record list (RV) with 100,000 records shown by
// RecordList.qml in an offscreen window beside a search field. A key typed into (or deleted from)
// the field runs the filter, updates the model and makes the list lay out its rows; the time
// measured is the user-interface thread's CPU time from the key event until the window has
// polished every item for the next frame (rendering itself not counted). A second round narrows
// the list below one screenful and widens it again, so rows leave and enter the view.
#include "app/import_qml_plugins.h"
#include "bench_database.h"
#include "records/rv.h"

#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QTest>
#include <benchmark/benchmark.h>

#include <ctime>
#include <memory>

namespace {

double threadCpuMs() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

const char* const kWindow = R"(
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Dashboard.Records

ApplicationWindow {
    id: root
    required property RV rv
    width: 1600
    height: 1000
    visible: true

    Column {
        anchors.fill: parent
        Row {
            RectangleTextField {
                objectName: "lastNameField"
                width: 200
                height: 50
                hint: "Suche Nachname..."
                onTextChanged: root.rv.setSearchText(2, text)
            }
            RectangleTextField {
                objectName: "postcodeField"
                width: 200
                height: 50
                hint: "Suche Postleitzahl..."
                onTextChanged: root.rv.setSearchText(6, text)
            }
        }
        RecordList {
            width: parent.width
            height: parent.height - 50
            rv: root.rv
        }
    }
}
)";

struct ListWindow {
    RV rv;
    QQmlApplicationEngine engine;
    QQuickWindow* window = nullptr;

    ListWindow() {
        bench::Records records = bench::loadDatabase();
        rv.setTable(std::move(records.header), std::move(records.rows));
        engine.addImportPath(QStringLiteral("qrc:/"));
        engine.setInitialProperties({{"rv", QVariant::fromValue(&rv)}});
        engine.loadData(kWindow);
        window = qobject_cast<QQuickWindow*>(engine.rootObjects().value(0));
        if (!window)
            qFatal("the list window did not load");
        if (!QTest::qWaitForWindowExposed(window))
            qFatal("the list window was not shown");
        QTest::qWait(50);
    }

    // Sets both search texts (untimed) and puts the keyboard into `focused`.
    void prepare(const QString& lastName, const QString& postcode, const char* focused) {
        for (const auto& [name, text] :
             {std::pair{"lastNameField", lastName}, std::pair{"postcodeField", postcode}})
            window->findChild<QQuickItem*>(QLatin1String(name))->setProperty("text", text);
        window->findChild<QQuickItem*>(QLatin1String(focused))->forceActiveFocus();
        QTest::qWait(50);
    }

    // UI-thread CPU milliseconds from the key until the window's items are polished, that is
    // until the frame's synchronisation begins (drawing it is not counted).
    double type(Qt::Key key, const QString& text) {
        double polished = -1;
        bool drawn = false;
        const auto polishing = QObject::connect(
            window, &QQuickWindow::beforeSynchronizing, window,
            [&] {
                if (polished < 0)
                    polished = threadCpuMs();
            },
            Qt::DirectConnection);
        const auto drawing = QObject::connect(
            window, &QQuickWindow::afterRendering, window, [&] { drawn = true; },
            Qt::DirectConnection);
        const double start = threadCpuMs();
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
        QGuiApplication::sendEvent(window, &press);
        QGuiApplication::sendEvent(window, &release);
        while (polished < 0 || !drawn)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QObject::disconnect(polishing);
        QObject::disconnect(drawing);
        // Whatever else the key set off settles before the next one.
        QTest::qWait(5);
        return polished - start;
    }
};

std::unique_ptr<ListWindow> g_listWindow; // made on first use, gone before the application

ListWindow& listWindow() {
    if (!g_listWindow)
        g_listWindow = std::make_unique<ListWindow>();
    return *g_listWindow;
}

// The keys of one round: "m", "ü", "l" typed, then three backspaces back to the empty field.
struct Keystroke {
    Qt::Key key;
    QString text;
};
const QList<Keystroke> kRound = {{Qt::Key_M, "m"},        {Qt::Key_Udiaeresis, "ü"},
                                 {Qt::Key_L, "l"},        {Qt::Key_Backspace, ""},
                                 {Qt::Key_Backspace, ""}, {Qt::Key_Backspace, ""}};

// With "müller" as the last name: a postcode typed down to a handful of rows (fewer than the
// list has room for), then deleted again.
const QList<Keystroke> kNarrowingRound = {{Qt::Key_3, "3"},        {Qt::Key_4, "4"},
                                          {Qt::Key_0, "0"},        {Qt::Key_0, "0"},
                                          {Qt::Key_1, "1"},        {Qt::Key_Backspace, ""},
                                          {Qt::Key_Backspace, ""}, {Qt::Key_Backspace, ""},
                                          {Qt::Key_Backspace, ""}, {Qt::Key_Backspace, ""}};

void timeKeystrokes(benchmark::State& state, const QList<Keystroke>& round) {
    ListWindow& list = listWindow();
    const Keystroke& keystroke = round[state.range(0)];
    int shown = 0;
    for (auto _ : state) {
        // Type up to this key untimed, then time it, then go back to the empty field.
        for (int i = 0; i < state.range(0); ++i)
            list.type(round[i].key, round[i].text);
        state.SetIterationTime(list.type(keystroke.key, keystroke.text) / 1e3);
        shown = list.rv.count();
        for (qsizetype i = state.range(0) + 1; i < round.size(); ++i)
            list.type(round[i].key, round[i].text);
    }
    state.SetLabel(QStringLiteral("%1 -> %2 rows")
                       .arg(keystroke.text.isEmpty() ? QStringLiteral("backspace") : keystroke.text)
                       .arg(shown)
                       .toStdString());
}

void BM_Keystroke(benchmark::State& state) {
    listWindow().prepare({}, {}, "lastNameField");
    timeKeystrokes(state, kRound);
}
// A fixed number of rounds: with manual time, a minimum time would take thousands of frames.
BENCHMARK(BM_Keystroke)
    ->DenseRange(0, 5)
    ->UseManualTime()
    ->Iterations(60)
    ->Unit(benchmark::kMillisecond);

void BM_KeystrokeToFewRows(benchmark::State& state) {
    listWindow().prepare(QStringLiteral("müller"), {}, "postcodeField");
    timeKeystrokes(state, kNarrowingRound);
}
BENCHMARK(BM_KeystrokeToFewRows)
    ->DenseRange(0, 9)
    ->UseManualTime()
    ->Iterations(60)
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    QQuickStyle::setStyle(QStringLiteral("Material"));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    g_listWindow.reset();
    return 0;
}
