#include "shell/snackbar_placement.h"

#include <QTest>

// A snackbar goes to the first corner where it covers no control kept clear: bottom left, bottom
// right, top left; where it would cover one everywhere, bottom left.
class TstSnackbarPlacement : public QObject {
    Q_OBJECT

private slots:
    void firstCornerThatCoversNothing_data() {
        QTest::addColumn<QSizeF>("area");
        QTest::addColumn<QList<QRectF>>("keepClear");
        QTest::addColumn<QPointF>("corner");
        const QSizeF wide(1280, 701); // 1280 x 720 with a title bar
        // The login form there: its rows end just above the bottom left snackbar's top.
        const QRectF anmelden(490, 597.5, 88, 48);
        const QRectF remember(490, 545.5, 300, 40);
        QTest::newRow("nothing kept clear") << wide << QList<QRectF>{} << QPointF(24, 627);
        QTest::newRow("clear of the form")
            << QSizeF(1920, 1061) << QList<QRectF>{QRectF(810, 777, 88, 48)} << QPointF(24, 987);
        QTest::newRow("Anmelden at the bottom left")
            << wide << QList<QRectF>{remember, anmelden} << QPointF(706, 627);
        QTest::newRow("smallest window: the form at both bottom corners")
            << QSizeF(700, 574)
            << QList<QRectF>{QRectF(200, 482, 300, 40), QRectF(200, 530, 88, 48)}
            << QPointF(24, 24);
        QTest::newRow("covered everywhere")
            << wide << QList<QRectF>{QRectF(0, 0, 1280, 701)} << QPointF(24, 627);
        QTest::newRow("edges that only touch")
            << wide << QList<QRectF>{QRectF(574, 627, 10, 50), QRectF(24, 677, 550, 10)}
            << QPointF(24, 627);
    }

    void firstCornerThatCoversNothing() {
        QFETCH(QSizeF, area);
        QFETCH(QList<QRectF>, keepClear);
        QFETCH(QPointF, corner);
        QCOMPARE(SnackbarPlacement::place(area, QSizeF(550, 50), keepClear), corner);
    }
};

QTEST_GUILESS_MAIN(TstSnackbarPlacement)
#include "tst_snackbar_placement.moc"
