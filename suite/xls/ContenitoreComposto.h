#pragma once
// The compound file that holds the older spreadsheet format: 512-byte sectors, the sector
// allocation table, a directory with the root entry and one stream named "Workbook".

#include <QIODevice>
#include <cstdint>
#include <functional>

namespace xls {

// Streams shorter than this would go in the small-stream area; the workbook is padded to it.
inline constexpr std::uint64_t DimensioneMinimaFlusso = 4096;

// Writes the whole compound file to out. scriviFlusso writes the workbook stream, exactly
// dimensioneFlusso bytes; the container pads it as the format needs. False when a write
// fails or the stream does not have its announced size.
bool scriviContenitore(QIODevice& out, std::uint64_t dimensioneFlusso,
                       const std::function<bool(QIODevice&)>& scriviFlusso);

} // namespace xls
