// Reading a file longer than a piece one piece ahead of its count: a
// helper thread reads the next piece into a second buffer while the
// caller's thread counts the one it holds, so that the copy out of the
// system's cache and the scan run side by side instead of taking turns (on
// a warm file of hundreds of megabytes they are of the same order). The
// pieces reach the caller in order and whole, as ReadPieces gives them
// (file_count.h); only the thread that reads differs. Two pieces' buffers,
// the caller's; the helper holds no memory of its own beyond its stack.
//
// The copy into a buffer whose lines the counting processor's cache holds
// runs at about a third of its speed: the overlap pays where the count of a
// piece takes longer than that (the comment rules' scans), not for line
// feeds alone (file_count.cpp; bench/read_ahead_bench has the figures). Two
// threads that each read and counted every other piece in a buffer of
// their own kept the copy at full speed, but then every piece waited for
// the other thread to take its turn: fast only while both kept looking,
// and on a busy machine (eight such files, sixteen threads) up to twenty
// times slower than reading in turns.
#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/piece_sink.h"
#include "support/file_handle.h"

namespace lm {

enum class [[nodiscard]] AheadOutcome : std::uint8_t{
    kRead,      // every piece was given to the sink, the last with last set
    kStopped,   // the sink took no more
    kFailed,    // a read failed, after the pieces before it
    kNoHelper,  // no thread could be started: nothing was read or given
};

// first holds the file's first piece, a full one of `size` bytes. Gives
// that piece and every further one to sink, reading each next one into the
// other buffer (first and second take turns) while the one before it is
// taken, each at its offset (FileHandle::ReadPieceAt); adds the bytes of
// each piece given onto *bytes, and sets *error with kFailed. Returns once
// the helper has ended.
AheadOutcome ReadPiecesAhead(const FileHandle& file, char* first, char* second, std::size_t size,
                             PieceSink& sink, std::uint64_t* bytes, std::uint32_t* error);

}  // namespace lm
