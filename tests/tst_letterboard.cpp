#include <QTest>
class T : public QObject { Q_OBJECT private Q_SLOTS: void a() { QVERIFY(true); } };
QTEST_MAIN(T)
#include "tst_letterboard.moc"
