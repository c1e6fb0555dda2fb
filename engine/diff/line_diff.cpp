// Myers' linear-space line diff after the form GNU diff gives it: a search
// from both ends for the middle of a shortest edit path splits the problem
// in two, each half is compared the same way, and the matched lines come out
// in order, so the runs between them are summed on the fly. Lines that occur
// on one side only can match nothing and are set aside first; that keeps
// texts that differ everywhere linear and leaves the shortest path's length
// as it is.
#include "engine/diff/line_diff.h"

#include <algorithm>
#include <vector>

namespace lm {
namespace {

// The fewest search steps before the heuristic split is taken.
constexpr std::uint64_t kHeuristicFloor = 256;

class Comparison {
  public:
    Comparison(const std::vector<std::uint32_t>& a, const std::vector<std::uint32_t>& b,
               std::uint64_t workLimit)
        : a_(a), b_(b), left_(workLimit) {
        // Diagonals x - y run from -(m + 1) to n + 1.
        std::size_t span = a.size() + b.size() + 3;
        forward_.assign(span, 0);
        backward_.assign(span, 0);
        offset_ = static_cast<std::ptrdiff_t>(b.size()) + 1;
        // Small texts always get a shortest path; in large ones a search
        // for the middle gives up after about kDiffWorkBase / (n + m) steps.
        heuristicSteps_ = std::max<std::uint64_t>(kHeuristicFloor, kDiffWorkBase / span);
    }

    // Emits every matched pair (x, y) of a_[xoff, xlim) and b_[yoff, ylim)
    // in increasing order through match.
    template <typename Match>
    void Compare(std::ptrdiff_t xoff, std::ptrdiff_t xlim, std::ptrdiff_t yoff, std::ptrdiff_t ylim,
                 Match& match) {
        while (xoff < xlim && yoff < ylim && At(a_, xoff) == At(b_, yoff)) {
            match(xoff, yoff);
            ++xoff;
            ++yoff;
        }
        std::ptrdiff_t tail = 0;
        while (xlim > xoff && ylim > yoff && At(a_, xlim - 1) == At(b_, ylim - 1)) {
            --xlim;
            --ylim;
            ++tail;
        }
        if (xoff < xlim && yoff < ylim) {
            std::ptrdiff_t xmid = 0;
            std::ptrdiff_t ymid = 0;
            if (Split(xoff, xlim, yoff, ylim, &xmid, &ymid)) {
                Compare(xoff, xmid, yoff, ymid, match);
                Compare(xmid, xlim, ymid, ylim, match);
            } else {
                capped_ = true;  // the piece stays one run
            }
        }
        for (std::ptrdiff_t i = 0; i < tail; ++i) match(xlim + i, ylim + i);
    }

    bool Capped() const { return capped_; }

  private:
    static std::uint32_t At(const std::vector<std::uint32_t>& v, std::ptrdiff_t i) {
        return v[static_cast<std::size_t>(i)];
    }
    std::ptrdiff_t& F(std::ptrdiff_t d) { return forward_[static_cast<std::size_t>(d + offset_)]; }
    std::ptrdiff_t& B(std::ptrdiff_t d) { return backward_[static_cast<std::size_t>(d + offset_)]; }

    bool Spend(std::uint64_t steps) {
        if (steps > left_) {
            left_ = 0;
            return false;
        }
        left_ -= steps;
        return true;
    }

    // A point (xmid, ymid) on a shortest edit path through the box, found by
    // searching from both corners until the two searches meet. False when
    // the work bound runs out first.
    bool Split(std::ptrdiff_t xoff, std::ptrdiff_t xlim, std::ptrdiff_t yoff, std::ptrdiff_t ylim,
               std::ptrdiff_t* xmid, std::ptrdiff_t* ymid) {
        const std::ptrdiff_t dmin = xoff - ylim;
        const std::ptrdiff_t dmax = xlim - yoff;
        const std::ptrdiff_t fmid = xoff - yoff;
        const std::ptrdiff_t bmid = xlim - ylim;
        std::ptrdiff_t fmin = fmid, fmax = fmid, bmin = bmid, bmax = bmid;
        const bool odd = ((fmid - bmid) & 1) != 0;
        constexpr std::ptrdiff_t kBelow = -1;
        const std::ptrdiff_t kAbove = xlim + 1;
        F(fmid) = xoff;
        B(bmid) = xlim;
        std::uint64_t steps = 0;
        for (;;) {
            if (!Spend(static_cast<std::uint64_t>(fmax - fmin + bmax - bmin + 4))) return false;
            // One step further from the top left corner.
            if (fmin > dmin) {
                F(--fmin - 1) = kBelow;
            } else {
                ++fmin;
            }
            if (fmax < dmax) {
                F(++fmax + 1) = kBelow;
            } else {
                --fmax;
            }
            for (std::ptrdiff_t d = fmax; d >= fmin; d -= 2) {
                std::ptrdiff_t lo = F(d - 1), hi = F(d + 1);
                std::ptrdiff_t x = lo >= hi ? lo + 1 : hi;
                std::ptrdiff_t y = x - d;
                std::ptrdiff_t x0 = x;
                while (x < xlim && y < ylim && At(a_, x) == At(b_, y)) {
                    ++x;
                    ++y;
                }
                if (!Spend(static_cast<std::uint64_t>(x - x0))) return false;
                F(d) = x;
                if (odd && bmin <= d && d <= bmax && B(d) <= x) {
                    *xmid = x;
                    *ymid = y;
                    return true;
                }
            }
            // And one from the bottom right.
            if (bmin > dmin) {
                B(--bmin - 1) = kAbove;
            } else {
                ++bmin;
            }
            if (bmax < dmax) {
                B(++bmax + 1) = kAbove;
            } else {
                --bmax;
            }
            for (std::ptrdiff_t d = bmax; d >= bmin; d -= 2) {
                std::ptrdiff_t lo = B(d - 1), hi = B(d + 1);
                std::ptrdiff_t x = lo < hi ? lo : hi - 1;
                std::ptrdiff_t y = x - d;
                std::ptrdiff_t x0 = x;
                while (x > xoff && y > yoff && At(a_, x - 1) == At(b_, y - 1)) {
                    --x;
                    --y;
                }
                if (!Spend(static_cast<std::uint64_t>(x0 - x))) return false;
                B(d) = x;
                if (!odd && fmin <= d && d <= fmax && x <= F(d)) {
                    *xmid = x;
                    *ymid = y;
                    return true;
                }
            }
            // A search this long is costly: the furthest point the forward
            // search reached splits the box instead (a valid path, perhaps
            // not a shortest one), as GNU diff's heuristic does.
            if (++steps >= heuristicSteps_ &&
                FurthestForward(xoff, xlim, yoff, ylim, fmin, fmax, xmid, ymid)) {
                capped_ = true;
                return true;
            }
        }
    }

    // The point of the forward search furthest along (x + y) strictly inside
    // the box; false when there is none.
    bool FurthestForward(std::ptrdiff_t xoff, std::ptrdiff_t xlim, std::ptrdiff_t yoff,
                         std::ptrdiff_t ylim, std::ptrdiff_t fmin, std::ptrdiff_t fmax,
                         std::ptrdiff_t* xmid, std::ptrdiff_t* ymid) {
        std::ptrdiff_t best = -1;
        for (std::ptrdiff_t d = fmax; d >= fmin; d -= 2) {
            std::ptrdiff_t x = std::min(F(d), xlim);
            std::ptrdiff_t y = x - d;
            if (y > ylim) {
                x = ylim + d;
                y = ylim;
            }
            if (x < xoff || y < yoff || x > xlim || y > ylim) continue;
            if ((x == xoff && y == yoff) || (x == xlim && y == ylim)) continue;
            if (x + y > best) {
                best = x + y;
                *xmid = x;
                *ymid = y;
            }
        }
        return best >= 0;
    }

    const std::vector<std::uint32_t>& a_;
    const std::vector<std::uint32_t>& b_;
    std::vector<std::ptrdiff_t> forward_;
    std::vector<std::ptrdiff_t> backward_;
    std::ptrdiff_t offset_ = 0;
    std::uint64_t heuristicSteps_ = 0;
    std::uint64_t left_;
    bool capped_ = false;
};

// Sums the runs between consecutive matched lines of the whole texts.
struct RunSum {
    LineDiffFigures figures;
    std::uint64_t nextOld = 0;  // the line after the last match
    std::uint64_t nextNew = 0;

    void Run(std::uint64_t oldLines, std::uint64_t newLines) {
        std::uint64_t changed = std::min(oldLines, newLines);
        figures.changed += changed;
        figures.deleted += oldLines - changed;
        figures.added += newLines - changed;
    }
    void Match(std::uint64_t oldLine, std::uint64_t newLine) {
        Run(oldLine - nextOld, newLine - nextNew);
        ++figures.unchanged;
        nextOld = oldLine + 1;
        nextNew = newLine + 1;
    }
};

}  // namespace

LineDiffFigures DiffLineIdsWithin(const std::uint32_t* a, std::size_t n, const std::uint32_t* b,
                                  std::size_t m, std::uint64_t workLimit) {
    // The ids are dense (a table hands them out from 0), so presence is an
    // array indexed by id.
    std::uint32_t top = 0;
    for (std::size_t i = 0; i < n; ++i) top = std::max(top, a[i] + 1);
    for (std::size_t j = 0; j < m; ++j) top = std::max(top, b[j] + 1);
    std::vector<std::uint8_t> seen(top, 0);  // bit 1: in a; bit 2: in b
    for (std::size_t i = 0; i < n; ++i) seen[a[i]] |= 1;
    for (std::size_t j = 0; j < m; ++j) seen[b[j]] |= 2;

    // The lines that can match, and where each lies in its text.
    std::vector<std::uint32_t> ka, kb;
    std::vector<std::size_t> wa, wb;
    for (std::size_t i = 0; i < n; ++i) {
        if (seen[a[i]] == 3) {
            ka.push_back(a[i]);
            wa.push_back(i);
        }
    }
    for (std::size_t j = 0; j < m; ++j) {
        if (seen[b[j]] == 3) {
            kb.push_back(b[j]);
            wb.push_back(j);
        }
    }
    seen = std::vector<std::uint8_t>();

    RunSum sum;
    auto match = [&](std::ptrdiff_t x, std::ptrdiff_t y) {
        sum.Match(wa[static_cast<std::size_t>(x)], wb[static_cast<std::size_t>(y)]);
    };
    bool capped = false;
    if (!ka.empty() && !kb.empty()) {
        Comparison comparison(ka, kb, workLimit);
        comparison.Compare(0, static_cast<std::ptrdiff_t>(ka.size()), 0,
                           static_cast<std::ptrdiff_t>(kb.size()), match);
        capped = comparison.Capped();
    }
    sum.Run(n - sum.nextOld, m - sum.nextNew);
    sum.figures.capped = capped;
    return sum.figures;
}

LineDiffFigures DiffLineIds(const std::uint32_t* a, std::size_t n, const std::uint32_t* b,
                            std::size_t m) {
    return DiffLineIdsWithin(
        a, n, b, m, kDiffWorkBase + kDiffWorkPerLine * (static_cast<std::uint64_t>(n) + m));
}

}  // namespace lm
