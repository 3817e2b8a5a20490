#include "TDiff.h"
#include "LargePages.h"

#include <QCoreApplication>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <new>
#include <stdexcept>


namespace {

// Event pumping is throttled: a compare of a large file runs millions of short
// edit-distance steps, and a full event-queue pass per step would dominate.
constexpr qint64 PumpIntervalMs = 50;


quint32 nextPowerOfTwo(quint64 n)
{
    quint32 bits = 4;
    while ((quint64(1) << bits) < n)
        ++bits;
    return bits;
}

// A set of line hashes that remembers on which side each hash occurs. Key and
// sides share one slot, so a probe costs one cache miss; the slots come from calloc,
// whose fresh pages are zero without being written.
class HashSides
{
public:
    explicit HashSides(quint64 entries)
        : m_bits(nextPowerOfTwo(entries + entries / 2 + 16)), m_mask((size_t(1) << m_bits) - 1),
          m_slots(static_cast<Slot *>(std::calloc(m_mask + 1, sizeof(Slot))))
    {
        if (!m_slots)
            throw std::bad_alloc();
        adviseLargePages(m_slots.get(), (m_mask + 1) * sizeof(Slot));
    }

    void insert(quint32 h)
    {
        size_t i = slot(h);
        while (m_slots[i].sides && m_slots[i].key != h)
            i = (i + 1) & m_mask;
        m_slots[i].key = h;
        m_slots[i].sides |= 1;
    }

    // Marks h as present on the other side too; false when it is not in the set.
    bool markOther(quint32 h)
    {
        size_t i = slot(h);
        while (m_slots[i].sides) {
            if (m_slots[i].key == h) {
                m_slots[i].sides |= 2;
                return true;
            }
            i = (i + 1) & m_mask;
        }
        return false;
    }

    quint32 sides(quint32 h) const
    {
        size_t i = slot(h);
        while (m_slots[i].sides) {
            if (m_slots[i].key == h)
                return m_slots[i].sides;
            i = (i + 1) & m_mask;
        }
        return 0;
    }

private:
    struct Slot
    {
        quint32 key;
        quint32 sides; // 0 = empty slot
    };
    struct Free
    {
        void operator()(Slot *p) const { std::free(p); }
    };

    size_t slot(quint32 h) const { return size_t((h * 0x9E3779B1u) >> (32 - m_bits)); }

    quint32 m_bits;
    size_t m_mask;
    std::unique_ptr<Slot[], Free> m_slots;
};

} // namespace

// One entry of the explicit stack: a sub-range still to compare, or a run of
// matched lines (a snake) to report once everything before it is done.
struct TDiff::Frame
{
    enum Kind : quint8 { Range, Snake } kind;
    qint32 b1, b2, t1, t2; // for a snake: start (b1, b2) and length t1
    // Search this range for the shortest script however long it takes (see costLimit).
    bool minimal = false;
};

TDiff::TDiff(QObject *owner) : QObject(owner), m_timer(std::make_unique<QTimer>())
{
    m_timer->setInterval(ProgressInterval);
    connect(m_timer.get(), &QTimer::timeout, this, &TDiff::progressTick);
}

TDiff::~TDiff() = default;

void TDiff::Clear()
{
    m_changes.clear();
    m_hasAdd = m_hasDel = m_hasMod = false;
}

void TDiff::Cancel()
{
    m_cancel = true;
}

TDiffChange TDiff::GetChange(qsizetype Index) const
{
    if (Index < 0 || Index >= ChangeCount())
        throw std::out_of_range("TDiff::GetChange: list index out of bounds");
    return m_changes[size_t(Index)];
}

bool TDiff::Compare(const quint32 *Hashes1, const quint32 *Hashes2, qint32 N1, qint32 N2)
{
    // A nested call from the event pump would trample the running search.
    if (m_running)
        return false;
    Clear();
    if ((!Hashes1 && N1 > 0) || (!Hashes2 && N2 > 0) || N1 < 0 || N2 < 0)
        return false;

    m_running = true;
    m_maxD = std::min(std::max(N1, N2), MaxDLimit);
    m_changes.reserve(size_t(std::max(m_maxD, 1024) / 32 * 4));
    m_cancel = false;
    m_clock.start();
    m_startNs = 0;
    m_phase2Ns = 0;
    QCoreApplication *app = QCoreApplication::instance();
    m_pump = app && app->thread() == QThread::currentThread();
    m_pumpedOnce = false;
    if (m_pump)
        m_timer->start();

    struct Cleanup
    {
        TDiff *d;
        ~Cleanup()
        {
            d->m_timer->stop();
            d->m_forward.reset();
            d->m_backward.reset();
            d->m_vf = d->m_vb = nullptr;
            d->m_reducedA = {};
            d->m_reducedB = {};
            d->m_mapA = {};
            d->m_mapB = {};
            d->m_a = d->m_b = nullptr;
            d->m_running = false;
        }
    } cleanup{this};

    bool result = true;
    try {
        // Common prefix, then the common suffix (leaving one line of each list to
        // the main step).
        qint32 p = 0;
        while (p < N1 && p < N2 && Hashes1[p] == Hashes2[p])
            ++p;
        qint32 e1 = N1, e2 = N2;
        while (p + 1 < e1 && p + 1 < e2 && Hashes1[e1 - 1] == Hashes2[e2 - 1]) {
            --e1;
            --e2;
        }

        m_progressN1 = 0;
        m_furthestForward = 0;
        m_furthestBackward = 0;
        if (!(p == N1 && p == N2)) {
            m_a = Hashes1;
            m_b = Hashes2;
            m_cur1 = p;
            m_cur2 = p;
            reduce(p, e1, p, e2);
            const qint32 len1 = m_reduced ? qint32(m_reducedA.size()) : e1 - p;
            const qint32 len2 = m_reduced ? qint32(m_reducedB.size()) : e2 - p;
            const qint32 base = m_reduced ? 0 : p;
            // Vectors sized for the range actually searched, with one spare diagonal on
            // either side for the out-of-range seeds.
            const qint32 r = std::max(len1, len2) + 2;
            // Left unfilled: every entry is seeded or written before it is read, and
            // untouched pages of a large vector then cost no memory.
            m_forward.reset(new qint32[size_t(2 * r + 1)]);
            m_backward.reset(new qint32[size_t(2 * r + 1)]);
            m_vf = m_forward.get() + r;
            m_vb = m_backward.get() + r;
            m_progressN1 = len1;
            // About the square root of the number of diagonals, at least 4096.
            m_costLimit = 1;
            for (quint64 d = quint64(len1) + quint64(len2) + 3; d != 0; d >>= 2)
                m_costLimit <<= 1;
            m_costLimit = m_minCostLimit <= 0 ? std::numeric_limits<qint32>::max()
                                              : std::max<qint32>(m_costLimit, m_minCostLimit);
            // Leaving lines out often uncovers a further common prefix and suffix.
            qint32 s1 = base, s2 = base, f1 = base + len1, f2 = base + len2;
            while (s1 < f1 && s2 < f2 && m_a[s1] == m_b[s2])
                matched(s1++, s2++);
            qint32 suffix = 0;
            while (s1 < f1 && s2 < f2 && m_a[f1 - 1] == m_b[f2 - 1]) {
                --f1;
                --f2;
                ++suffix;
            }
            m_furthestForward = s1;
            m_furthestBackward = f1;
            result = DiffRange(s1, s2, f1, f2);
            if (result) {
                for (qint32 i = 0; i < suffix; ++i)
                    matched(f1 + i, f2 + i);
                emitGap(m_cur1, m_cur2, e1, e2);
            }
        }
    } catch (...) {
        flushAddition();
        flushDeletion();
        Clear();
        throw;
    }

    flushAddition();
    flushDeletion();
    if (!result)
        Clear();
    return result;
}

void TDiff::reduce(qint32 b1, qint32 t1, qint32 b2, qint32 t2)
{
    m_reduced = false;
    const qint32 len1 = t1 - b1, len2 = t2 - b2;
    if (len1 == 0 || len2 == 0)
        return;
    // The set holds the hashes of the shorter list only; the longer list is
    // filtered while it is looked up, the shorter one afterwards.
    const bool aIsSet = len1 <= len2;
    const quint32 *setLines = aIsSet ? m_a + b1 : m_b + b2;
    const quint32 *probeLines = aIsSet ? m_b + b2 : m_a + b1;
    const qint32 setLength = aIsSet ? len1 : len2, probeLength = aIsSet ? len2 : len1;
    const qint32 setBase = aIsSet ? b1 : b2, probeBase = aIsSet ? b2 : b1;
    std::vector<quint32> &setKept = aIsSet ? m_reducedA : m_reducedB;
    std::vector<qint32> &setMap = aIsSet ? m_mapA : m_mapB;
    std::vector<quint32> &probeKept = aIsSet ? m_reducedB : m_reducedA;
    std::vector<qint32> &probeMap = aIsSet ? m_mapB : m_mapA;

    HashSides sides{quint64(setLength)};
    for (qint32 i = 0; i < setLength; ++i)
        sides.insert(setLines[i]);
    // Reserved for the worst case; pages never written cost no memory.
    probeKept.reserve(size_t(probeLength));
    probeMap.reserve(size_t(probeLength));
    adviseLargePages(probeKept.data(), size_t(probeLength) * sizeof(quint32));
    adviseLargePages(probeMap.data(), size_t(probeLength) * sizeof(qint32));
    for (qint32 i = 0; i < probeLength; ++i)
        if (sides.markOther(probeLines[i])) {
            probeKept.push_back(probeLines[i]);
            probeMap.push_back(probeBase + i);
        }
    setKept.reserve(size_t(setLength));
    setMap.reserve(size_t(setLength));
    for (qint32 i = 0; i < setLength; ++i)
        if (sides.sides(setLines[i]) == 3) {
            setKept.push_back(setLines[i]);
            setMap.push_back(setBase + i);
        }
    if (qint32(m_reducedA.size()) == len1 && qint32(m_reducedB.size()) == len2) {
        // Nothing to leave out: search the caller's arrays.
        m_reducedA = {};
        m_reducedB = {};
        m_mapA = {};
        m_mapB = {};
        return;
    }
    m_reduced = true;
    m_a = m_reducedA.data();
    m_b = m_reducedB.data();
}

bool TDiff::pumpAndCheckCancel()
{
    if (m_pump && (!m_pumpedOnce || m_pumpClock.elapsed() >= PumpIntervalMs)) {
        m_pumpedOnce = true;
        QCoreApplication::processEvents();
        m_pumpClock.start();
    }
    return !m_cancel;
}

bool TDiff::DiffRange(qint32 b1Top, qint32 b2Top, qint32 t1Top, qint32 t2Top)
{
    const quint32 *const A = m_a;
    const quint32 *const B = m_b;
    qint32 *const Vf = m_vf;
    qint32 *const Vb = m_vb;

    std::vector<Frame> stack;
    stack.push_back({Frame::Range, b1Top, b2Top, t1Top, t2Top, false});
    while (!stack.empty()) {
        const Frame f = stack.back();
        stack.pop_back();
        if (f.kind == Frame::Snake) {
            for (qint32 i = 0; i < f.t1; ++i)
                matched(f.b1 + i, f.b2 + i);
            continue;
        }
        const qint32 b1 = f.b1, b2 = f.b2, t1 = f.t1, t2 = f.t2;
        // One list empty: pure additions or deletions, reported as the gap before the
        // next match.
        if (t1 == b1 || t2 == b2)
            continue;

        const qint32 len1 = t1 - b1, len2 = t2 - b2, delta = len1 - len2;
        const bool odd = (delta & 1) != 0;
        Vf[0] = b1;
        Vb[delta] = t1;
        Vf[len1] = t1;
        Vb[len1] = t1;
        if (delta > 0) {
            Vf[-len2 - 1] = b1;
            Vb[-len2 - 1] = b1;
        }
        if (m_maxD <= 0)
            return false;

        bool found = false;
        // The progress fronts, kept in registers while a step runs.
        qint32 furthestForward = m_furthestForward, furthestBackward = m_furthestBackward;
        for (qint32 D = 1; D <= m_maxD; ++D) {
            m_furthestForward = furthestForward;
            m_furthestBackward = furthestBackward;
            if (!pumpAndCheckCancel())
                return false;

            // Forward pass.
            qint32 k = -D;
            if (k < -len2)
                k += (-len2 - k + 1) / 2 * 2;
            const qint32 kmaxF = std::min(D, len1 - 1);
            for (; k <= kmaxF; k += 2) {
                qint32 x = (k == -D || (k < D && Vf[k - 1] < Vf[k + 1])) ? Vf[k + 1] : Vf[k - 1] + 1;
                qint32 y = x - b1 + b2 - k;
                while (x < t1 && y < t2 && B[y] == A[x]) {
                    ++x;
                    ++y;
                }
                Vf[k] = x;
                furthestForward = std::max(furthestForward, x);
                if (odd && k > delta - D && k < delta + D && Vf[k] >= Vb[k]) {
                    qint32 xs = x, ys = y;
                    while (xs > b1 && ys > b2 && B[ys - 1] == A[xs - 1]) {
                        --xs;
                        --ys;
                    }
                    stack.push_back({Frame::Range, x, y, t1, t2, true});
                    stack.push_back({Frame::Snake, xs, ys, x - xs, 0});
                    stack.push_back({Frame::Range, b1, b2, xs, ys, true});
                    found = true;
                    break;
                }
            }
            if (found)
                break;

            // Backward pass.
            const qint32 kmaxB = std::min(delta + D, len1 - 1);
            k = delta - D;
            if (k < -len2)
                k += (-len2 - k + 1) / 2 * 2;
            for (; k <= kmaxB; k += 2) {
                qint32 x;
                if (k == delta + D)
                    x = Vb[k - 1];
                else if (k <= delta - D)
                    x = Vb[k + 1] - 1;
                else if (Vb[k + 1] <= Vb[k - 1])
                    x = Vb[k + 1] - 1;
                else
                    x = Vb[k - 1];
                qint32 y = x - b1 + b2 - k;
                while (x > b1 && y > b2 && B[y - 1] == A[x - 1]) {
                    --x;
                    --y;
                }
                Vb[k] = x;
                furthestBackward = std::min(furthestBackward, x);
                if (!odd && k >= -D && k <= D && Vf[k] >= Vb[k]) {
                    found = true;
                    // One line against one different line: a replacement, left as a gap.
                    if (len1 == 1 && len2 == 1)
                        break;
                    qint32 xe = x, ye = y;
                    while (xe < t1 && ye < t2 && A[xe] == B[ye]) {
                        ++xe;
                        ++ye;
                    }
                    stack.push_back({Frame::Range, xe, ye, t1, t2, true});
                    stack.push_back({Frame::Snake, x, y, xe - x, 0});
                    stack.push_back({Frame::Range, b1, b2, x, y, true});
                    break;
                }
            }
            if (found)
                break;

            // Too expensive: split at the point either search got furthest to and go
            // on from there. The half that point was reached from is searched to the
            // end (its cost is bounded by what was spent here); the other half keeps
            // the limit. Ordinary edits never get this far; lists made of a few lines that
            // repeat all over would otherwise cost time quadratic in their length.
            if (!f.minimal && D >= m_costLimit) {
                qint64 fBest = -1, bBest = std::numeric_limits<qint64>::max();
                qint32 fx = 0, bx = 0;
                qint32 kf = -D;
                if (kf < -len2)
                    kf += (-len2 - kf + 1) / 2 * 2;
                for (; kf <= kmaxF; kf += 2) {
                    qint32 x = std::min(Vf[kf], t1);
                    qint32 y = x - b1 + b2 - kf;
                    if (y > t2) {
                        y = t2;
                        x = y + b1 - b2 + kf;
                    }
                    if (qint64(x) + y > fBest) {
                        fBest = qint64(x) + y;
                        fx = x;
                    }
                }
                qint32 kb = delta - D;
                if (kb < -len2)
                    kb += (-len2 - kb + 1) / 2 * 2;
                for (; kb <= kmaxB; kb += 2) {
                    qint32 x = std::max(Vb[kb], b1);
                    qint32 y = x - b1 + b2 - kb;
                    if (y < b2) {
                        y = b2;
                        x = y + b1 - b2 + kb;
                    }
                    if (qint64(x) + y < bBest) {
                        bBest = qint64(x) + y;
                        bx = x;
                    }
                }
                const bool forward = (qint64(t1) + t2) - bBest < fBest - (qint64(b1) + b2);
                const qint32 xm = forward ? fx : bx;
                const qint32 ym = qint32((forward ? fBest : bBest) - xm);
                const bool inside = xm >= b1 && xm <= t1 && ym >= b2 && ym <= t2 && !(xm == b1 && ym == b2)
                                    && !(xm == t1 && ym == t2);
                if (inside) {
                    stack.push_back({Frame::Range, xm, ym, t1, t2, !forward});
                    stack.push_back({Frame::Range, b1, b2, xm, ym, forward});
                    found = true;
                    break;
                }
            }
        }
        m_furthestForward = furthestForward;
        m_furthestBackward = furthestBackward;
        if (!found)
            return false;
    }
    return true;
}

void TDiff::matched(qint32 x, qint32 y)
{
    if (m_reduced) {
        x = m_mapA[size_t(x)];
        y = m_mapB[size_t(y)];
    }
    emitGap(m_cur1, m_cur2, x, y);
    m_cur1 = x + 1;
    m_cur2 = y + 1;
}

// The lines between two matches: additions first, then deletions, so that a block
// replacing another folds into modified lines plus the rest.
void TDiff::emitGap(qint32 x0, qint32 y0, qint32 x1, qint32 y1)
{
    for (qint32 y = y0; y < y1; ++y)
        AddLine(x0, y);
    for (qint32 x = x0; x < x1; ++x)
        DeleteLine(x);
}

void TDiff::flushModification()
{
    if (m_hasMod) {
        m_changes.push_back(m_pendingMod);
        m_hasMod = false;
    }
}

void TDiff::flushAddition()
{
    flushModification();
    if (m_hasAdd) {
        m_changes.push_back(m_pendingAdd);
        m_hasAdd = false;
    }
}

void TDiff::flushDeletion()
{
    flushModification();
    if (m_hasDel) {
        m_changes.push_back(m_pendingDel);
        m_hasDel = false;
    }
}

void TDiff::AddLine(qint32 x, qint32 y)
{
    if (m_hasAdd) {
        if (x == m_pendingAdd.Pos1 && y == m_pendingAdd.Pos2 + m_pendingAdd.Count) {
            ++m_pendingAdd.Count;
            return;
        }
        flushAddition();
    } else if (m_hasDel) {
        flushDeletion();
    }
    m_pendingAdd = {dkAdd, x, y, 1};
    m_hasAdd = true;
}

void TDiff::DeleteLine(qint32 x)
{
    if (m_hasDel) {
        if (x == m_pendingDel.Pos1 + m_pendingDel.Count) {
            ++m_pendingDel.Count;
        } else {
            flushDeletion();
            m_pendingDel = {dkDelete, x, 0, 1};
            m_hasDel = true;
        }
        return;
    }
    if (m_hasAdd && x == m_pendingAdd.Pos1) {
        if (m_hasMod && x == m_pendingMod.Pos1 + m_pendingMod.Count) {
            ++m_pendingMod.Count;
        } else {
            flushModification();
            m_pendingMod = {dkModify, x, m_pendingAdd.Pos2, 1};
            m_hasMod = true;
        }
        if (m_pendingAdd.Count == 1) {
            m_hasAdd = false;
        } else {
            --m_pendingAdd.Count;
            ++m_pendingAdd.Pos1;
            ++m_pendingAdd.Pos2;
        }
        return;
    }
    if (m_hasAdd)
        flushAddition();
    m_pendingDel = {dkDelete, x, 0, 1};
    m_hasDel = true;
}

int TDiff::estimateProgress()
{
    const qint64 now = m_clock.nsecsElapsed();
    if (m_furthestForward < m_furthestBackward) {
        if (m_progressN1 <= 0)
            return 0;
        const qint64 gap = qint64(m_furthestBackward) - m_furthestForward;
        return int((qint64(m_progressN1) - gap) * 46 / m_progressN1);
    }
    if (m_phase2Ns == 0)
        m_phase2Ns = std::max<qint64>(now, 1);
    if (m_phase2Ns <= m_startNs)
        return 46;
    return int((now - m_startNs) * 46 / (m_phase2Ns - m_startNs));
}

void TDiff::progressTick()
{
    if (!OnProgress || !m_running)
        return;
    OnProgress(this, estimateProgress());
}
