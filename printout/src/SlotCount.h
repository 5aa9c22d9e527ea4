// The number of slots a stored list declares, made safe to allocate.
#pragma once

namespace printout_detail {

// Counts up to this are taken as stored.
constexpr int kPlainSlotLimit = 100000;
// No slot index beyond this is ever kept.
constexpr int kMaxSlotIndex = 1000000;

// The slot count for a declared count and the children named `childName`
// of `parent`, each with an "idx": below 0 it is 0; above the plain limit
// (a damaged count) it is cut to one past the largest index stored, so that
// only trailing empty slots are lost.
int SafeSlotCount(int declared, int parent, const char* childName);

}  // namespace printout_detail
