#include "engine/report/row_blocks.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <new>
#include <string>
#include <vector>

#include "support/threads.h"

namespace lm {
namespace {

// Blocks made ahead of the one to hand on, a thread: enough that no thread
// waits for the writing while the blocks vary in length.
constexpr std::size_t kAheadPerThread = 2;

struct Slot {
    std::string text;
    std::vector<std::size_t> cuts;  // where a chunk may end
    bool ready = false;
};

struct Pipeline {
    std::size_t rows = 0;
    std::size_t blocks = 0;
    RowWriter write = nullptr;
    const void* context = nullptr;
    TextOut* out = nullptr;

    std::mutex lock;
    std::condition_variable changed;
    std::vector<Slot> slots;  // block b in slots[b % slots.size()]
    std::size_t next = 0;     // the next block to make
    std::size_t handed = 0;   // blocks handed on
    bool handing = false;     // a thread hands a block on
    unsigned waiting = 0;     // threads waiting for a change
    bool stop = false;        // a fault: no more blocks
    bool noMemory = false;
};

void HandOn(TextOut& out, const Slot& slot) {
    std::string_view text = slot.text;
    std::size_t at = 0;
    for (std::size_t cut : slot.cuts) {
        out.Take(text.substr(at, cut - at));
        at = cut;
    }
    out.Take(text.substr(at));
}

// Every thread makes blocks, and whichever finds the next one to hand on
// done (and no other thread handing one on) hands it on: with any number
// of threads, one included, every block is made and handed on in order.
// The thread that makes the next block to hand on, or that hands one on,
// goes on to hand on what follows itself; so a waiting thread is woken only
// when a block's room comes free (one thread, for one block) and at the end.
void Work(void* context, unsigned) {
    auto& p = *static_cast<Pipeline*>(context);
    std::unique_lock<std::mutex> hold(p.lock);
    for (;;) {
        if (p.stop || p.handed == p.blocks) break;
        Slot& head = p.slots[p.handed % p.slots.size()];
        if (!p.handing && head.ready) {
            p.handing = true;
            hold.unlock();
            HandOn(*p.out, head);
            bool failed = p.out->Failed();
            hold.lock();
            head.text.clear();
            head.cuts.clear();
            head.ready = false;
            ++p.handed;
            p.handing = false;
            if (failed) p.stop = true;
            if (p.waiting != 0) p.changed.notify_one();
            continue;
        }
        if (p.next < p.blocks && p.next < p.handed + p.slots.size()) {
            std::size_t block = p.next++;
            Slot& slot = p.slots[block % p.slots.size()];
            hold.unlock();
            bool made = true;
            try {
                TextOut text(&slot.text, &slot.cuts);
                std::size_t first = block * kRowBlock;
                p.write(p.context, first, std::min(p.rows, first + kRowBlock), text);
            } catch (const std::bad_alloc&) {
                made = false;
            }
            hold.lock();
            slot.ready = true;
            if (!made) p.noMemory = p.stop = true;
            continue;
        }
        ++p.waiting;
        p.changed.wait(hold);
        --p.waiting;
    }
    p.changed.notify_all();
}

struct Visit {
    std::size_t rows;
    RowVisitor visit;
    void* context;
    std::atomic<std::size_t> next{0};
};

void VisitWork(void* context, unsigned worker) {
    auto& v = *static_cast<Visit*>(context);
    for (;;) {
        std::size_t first = v.next.fetch_add(kRowBlock);
        if (first >= v.rows) return;
        v.visit(v.context, first, std::min(v.rows, first + kRowBlock), worker);
    }
}

}  // namespace

unsigned RowBlockWorkers(std::size_t rows, unsigned threads) {
    std::size_t blocks = (rows + kRowBlock - 1) / kRowBlock;
    return static_cast<unsigned>(std::max<std::size_t>(1, std::min<std::size_t>(threads, blocks)));
}

void WriteRowBlocks(std::size_t rows, RowWriter write, const void* context, TextOut& out) {
    unsigned threads = RowBlockWorkers(rows, out.Threads());
    if (threads <= 1) {
        write(context, 0, rows, out);
        return;
    }
    Pipeline p;
    p.rows = rows;
    p.blocks = (rows + kRowBlock - 1) / kRowBlock;
    p.write = write;
    p.context = context;
    p.out = &out;
    p.slots.resize(kAheadPerThread * threads);
    RunOnThreads(threads, Work, &p);
    if (p.noMemory) throw std::bad_alloc();
}

void VisitRowBlocks(std::size_t rows, unsigned threads, RowVisitor visit, void* context) {
    unsigned workers = RowBlockWorkers(rows, threads);
    if (workers <= 1) {
        for (std::size_t first = 0; first < rows; first += kRowBlock)
            visit(context, first, std::min(rows, first + kRowBlock), 0);
        return;
    }
    Visit v{rows, visit, context};
    RunOnThreads(workers, VisitWork, &v);
}

}  // namespace lm
