// The rows of a per-file output made on several threads: the rows are cut
// into blocks, the threads make the blocks side by side (each into a text of
// its own), and the texts are handed to the output in list order as they
// are done. At most a few blocks a thread wait to be handed on, so the
// memory is a few chunks a thread whatever the count of rows; on one thread
// (TextOut::Threads() 1, or few rows) the rows go straight to the output.
#pragma once

#include <cstddef>

#include "engine/report/text_out.h"

namespace lm {

// Rows a block: a chunk or two of text.
constexpr std::size_t kRowBlock = 1024;

// Writes rows [first, last) to out, each followed by out.LineDone(). May
// throw std::bad_alloc; called on any of the threads, for blocks in any
// order, so it must change nothing it shares.
using RowWriter = void (*)(const void* context, std::size_t first, std::size_t last, TextOut& out);

// Writes rows [0, rows) to out in order, on up to out.Threads() threads.
// Throws std::bad_alloc (on the calling thread) when a block's text could
// not be had; stops early once a write has failed (out.Failed()).
void WriteRowBlocks(std::size_t rows, RowWriter write, const void* context, TextOut& out);

// The same with a callable: write(first, last, out).
template <typename Write>
void WriteRowBlocks(std::size_t rows, TextOut& out, const Write& write) {
    WriteRowBlocks(
        rows,
        [](const void* context, std::size_t first, std::size_t last, TextOut& to) {
            (*static_cast<const Write*>(context))(first, last, to);
        },
        &write, out);
}

// Calls visit(context, first, last, worker) once for every block of rows
// [0, rows), on up to threads threads; worker (< threads) tells a thread's
// own results apart, for a pass that gathers figures. Must not throw.
using RowVisitor = void (*)(void* context, std::size_t first, std::size_t last, unsigned worker);
void VisitRowBlocks(std::size_t rows, unsigned threads, RowVisitor visit, void* context);

// The number of workers VisitRowBlocks may use for rows on threads.
unsigned RowBlockWorkers(std::size_t rows, unsigned threads);

}  // namespace lm
