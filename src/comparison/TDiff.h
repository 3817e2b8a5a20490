#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QtGlobal>

#include <functional>
#include <memory>
#include <vector>

class QTimer;

enum TDiffKind : quint8 { dkAdd = 0, dkDelete = 1, dkModify = 2 };

// One run of changed lines (positions 0-based).
// dkAdd: lines Pos2 .. Pos2+Count-1 of list 2 are inserted before line Pos1 of list 1.
// dkDelete: lines Pos1 .. Pos1+Count-1 of list 1 have no counterpart; Pos2 is 0.
// dkModify: lines Pos1.. of list 1 are replaced one for one by lines Pos2.. of list 2.
struct TDiffChange
{
    TDiffKind Kind = dkAdd;
    qint32 Pos1 = 0;
    qint32 Pos2 = 0;
    qint32 Count = 0;

    bool operator==(const TDiffChange &) const = default;
};

class TDiff;
using TDiffProgressEvent = std::function<void(TDiff *Sender, int Percent)>;

// Compares two lists of line hashes and produces a shortest edit script as an
// ordered list of change runs. The search is Myers' O(ND) algorithm in its
// linear-space form (the middle snake, searched from both corners at once), driven
// by an explicit stack so that deep recursion never touches the call stack.
//
// Compare runs on the caller's thread. When a QCoreApplication exists it pumps the
// event queue now and then (at most every 50 ms), so that a Cancel command and the
// one-second progress timer are handled while it runs.
class TDiff : public QObject
{
    Q_OBJECT
public:
    static constexpr qint32 MaxDLimit = 16777215;

    explicit TDiff(QObject *owner = nullptr);
    ~TDiff() override;

    // Hashes1 holds N1 line hashes of file 1, Hashes2 N2 of file 2 (an array may be
    // null only when its length is 0). True when the comparison completed (the change
    // list holds the result); false when it was cancelled, did not finish within
    // MaxD iterations, an array was missing or a Compare is already running (the
    // change list is then empty).
    bool Compare(const quint32 *Hashes1, const quint32 *Hashes2, qint32 N1, qint32 N2);
    // Asks a running Compare to stop at its next edit-distance step.
    void Cancel();
    void Clear();

    qsizetype ChangeCount() const { return qsizetype(m_changes.size()); }
    // A copy of record Index; throws std::out_of_range for an index outside the list.
    TDiffChange GetChange(qsizetype Index) const;
    const std::vector<TDiffChange> &Changes() const { return m_changes; }

    qint32 MaxD() const { return m_maxD; }
    bool IsComparing() const { return m_running; }

    // Raised about once a second while Compare runs (only through the event pump).
    TDiffProgressEvent OnProgress;

    static constexpr int ProgressInterval = 1000;
    // Edit-distance steps a middle-snake search may take before it settles for the
    // furthest point reached (see costLimit in DiffRange); the limit grows with the
    // square root of the lists' length.
    static constexpr qint32 MinCostLimit = 4096;
    // The lower bound of that limit (MinCostLimit unless changed); 0 or less means no
    // limit at all: always the shortest script.
    void SetMinCostLimit(qint32 steps) { m_minCostLimit = steps; }

private:
    struct Frame;

    // Lines with no equal line in the other list can never be matched; they are left
    // out of the search (their positions come back as gaps), which keeps the search
    // small for unrelated or heavily edited files without losing minimality.
    void reduce(qint32 b1, qint32 t1, qint32 b2, qint32 t2);
    bool DiffRange(qint32 b1, qint32 b2, qint32 t1, qint32 t2);
    bool pumpAndCheckCancel();
    void matched(qint32 x, qint32 y);
    void emitGap(qint32 x0, qint32 y0, qint32 x1, qint32 y1);
    void AddLine(qint32 x, qint32 y);
    void DeleteLine(qint32 x);
    void flushAddition();
    void flushDeletion();
    void flushModification();
    void progressTick();
    int estimateProgress();

    qint32 m_maxD = 0;
    qint32 m_costLimit = MinCostLimit;
    qint32 m_minCostLimit = MinCostLimit;
    std::vector<TDiffChange> m_changes;
    TDiffChange m_pendingAdd, m_pendingDel, m_pendingMod;
    bool m_hasAdd = false, m_hasDel = false, m_hasMod = false;

    // The diagonal vectors, indexed from -R-1 to R+1 through the two pointers.
    std::unique_ptr<qint32[]> m_forward, m_backward;
    qint32 *m_vf = nullptr;
    qint32 *m_vb = nullptr;

    // The lists the search runs on (the caller's arrays or their reduced copies).
    const quint32 *m_a = nullptr;
    const quint32 *m_b = nullptr;
    std::vector<quint32> m_reducedA, m_reducedB;
    std::vector<qint32> m_mapA, m_mapB; // reduced index -> original index
    bool m_reduced = false;

    // The position up to which lines were matched (original coordinates).
    qint32 m_cur1 = 0, m_cur2 = 0;

    bool m_cancel = false;
    bool m_running = false;
    QElapsedTimer m_clock;
    qint64 m_startNs = 0, m_phase2Ns = 0;
    QElapsedTimer m_pumpClock;
    bool m_pump = false;
    bool m_pumpedOnce = false;
    qint32 m_progressN1 = 0;
    qint32 m_furthestForward = 0, m_furthestBackward = 0;
    std::unique_ptr<QTimer> m_timer;
};
