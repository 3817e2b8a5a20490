#pragma once

#include "AppFolders.h"
#include "TProject.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <memory>

namespace DialogTest {

// Runs action on the next modal dialog of type D that opens (other than notThis),
// from the event loop of its exec(). A dialog that never shows up within the time
// limit leaves failed set and closes whatever modal window is open, so a broken
// test cannot hang.
template <class D>
class WhenModal
{
public:
    explicit WhenModal(std::function<void(D *)> action, QWidget *notThis = nullptr)
        : m_state(std::make_shared<State>())
    {
        auto state = m_state;
        QPointer<QWidget> skip(notThis);
        auto *timer = new QTimer;
        timer->setInterval(10);
        QObject::connect(timer, &QTimer::timeout, timer, [state, timer, action, skip, notThis] {
            QWidget *w = QApplication::activeModalWidget();
            D *d = qobject_cast<D *>(w);
            if (d && d != notThis && d->isVisible()) {
                timer->stop();
                timer->deleteLater();
                state->ran = true;
                QPointer<D> guard(d);
                action(d);
                // A failed check inside action returns early: close the dialog so
                // exec() comes back.
                if (guard && guard->isVisible()) {
                    state->failed = true;
                    guard->reject();
                }
                return;
            }
            if (++state->ticks > 500) {
                timer->stop();
                timer->deleteLater();
                state->failed = true;
                if (w)
                    w->close();
            }
        });
        timer->start();
    }
    bool ran() const { return m_state->ran; }
    bool failed() const { return m_state->failed; }

private:
    struct State
    {
        bool ran = false;
        bool failed = false;
        int ticks = 0;
    };
    std::shared_ptr<State> m_state;
};

inline void click(QWidget *parent, const char *name)
{
    auto *b = parent->findChild<QAbstractButton *>(QLatin1String(name));
    QVERIFY2(b, name);
    QVERIFY2(b->isEnabled(), name);
    b->click();
}

// A small project in a temporary folder: milestones 1 (internal) and 2 (public)
// with sub-milestone 2.1, two participants, and a source folder holding
// "main", "main.c", "src/a.txt", "src/b.txt" and "zeta.txt".
struct Fixture
{
    QTemporaryDir dir;
    TProject project;
    TMilestone *m1 = nullptr;
    TMilestone *m2 = nullptr;
    TMilestone *m21 = nullptr;
    TParticipant *alice = nullptr;
    TParticipant *bob = nullptr;

    Fixture()
    {
        AppFolders::initialize(QStringLiteral(TW_RUNTIME_DIR), QStringLiteral("tarnwell-tests"));
        const QString src = dir.path() + QStringLiteral("/source");
        QDir().mkpath(src + QStringLiteral("/src"));
        for (const char *f : {"main", "main.c", "src/a.txt", "src/b.txt", "zeta.txt"}) {
            QFile file(src + QLatin1Char('/') + QLatin1String(f));
            file.open(QIODevice::WriteOnly);
            file.write("x\n");
        }
        project.SourcePath = QStringLiteral("source");
        project.InitProject(dir.path());
        m1 = addMilestone(QStringLiteral("1"), false);
        m2 = addMilestone(QStringLiteral("2"), true);
        m21 = static_cast<TMilestone *>(m2->SubMilestones->Add());
        m21->Version = QStringLiteral("1");
        alice = static_cast<TParticipant *>(project.Participants->Add());
        alice->Fullname = QStringLiteral("Alice Archer");
        bob = static_cast<TParticipant *>(project.Participants->Add());
        bob->Fullname = QStringLiteral("Bob Baker");
    }

    TMilestone *addMilestone(const QString &version, bool isPublic)
    {
        auto *m = static_cast<TMilestone *>(project.Milestones->Add());
        m->Version = version;
        m->SetPublic(isPublic);
        return m;
    }

    // Items must be in place before the tree is built.
    void buildTree() { project.Structure->BuildTree(); }

    TStructNode *node(const TStructObject *object) const { return project.Structure->FindNode(object); }
};

} // namespace DialogTest
