// Bounds that keep outside text (network, files, users) from asking for unbounded work.
#pragma once

namespace fontis {

// Longest field path the resolver accepts; its working buffer holds this plus a terminator.
inline constexpr int kMaxPathLength = 511;

// Longest name of a pool item, a handler or a conversion table (plus a terminator).
inline constexpr int kMaxNameLength = 99;

// parseIndex clamps larger numbers to this value: it selects no element of any field
// (see kMaxValueElements and kMaxArrayCount), and index arithmetic such as b - a + 1
// cannot overflow an int.
inline constexpr int kMaxIndex = 999999999;

// Most elements a value may grow to; a larger setSize is refused with a message.
inline constexpr int kMaxValueElements = 100000;

// Most objects a typed path segment such as "Team[n]:name" (or any array growth)
// may create; a larger count is refused with a message.
inline constexpr int kMaxArrayCount = 10000;

// Deepest nesting of braces (or of broadcasts) a command text may carry; deeper
// text is refused with a message.
inline constexpr int kMaxNestingDepth = 64;

// Most values and objects one object of a type may hold, counted through its nested
// members: a value of n elements counts n, an object counts 1 plus what it holds, an
// array of n objects n times that. A declaration that would make a type larger is
// refused with a message (each field alone is also held to the limits above).
inline constexpr int kMaxTypeSize = 100000;

// Most values and objects (counted as for kMaxTypeSize) that one command text (or one
// data request) may create through typed path segments and retyping. Past it the creating segment is
// refused with a message and nothing more is created; the rest of the text still runs.
inline constexpr int kMaxCreatedPerCommand = 200000;

// Most memory, in bytes, that the pools of one process take together, as they are
// charged: every value, value element, structure and object about what the largest of
// them takes (360 bytes), an array or keyed table its lists besides, a keyed table's row
// its key, and every long name and every long text a value holds its heap block.
// Creating more (typed path segments, retyping, array and table growth, value growth)
// and giving a value a longer text are refused with a message; what exists stays.
inline constexpr long long kMaxPoolBytes = 250000000;

// Most statements the broadcasts ("*" segments) of one command text may issue, and
// follower nodes repeat, at all levels together. Past it they stop with a message.
inline constexpr int kMaxBroadcastWrites = 100000;

// Most steps (declarations looked at, holders of a grown type brought up to date)
// the checks of types may take while one definition text is read: this many per
// character of the text and per type already read (a short text may extend types
// that many of those hold), and kDefinitionTextAllowance more. Ordinary texts take
// well under one per character; past the bound (types that many others hold,
// declared again in turn) the rest of the text is refused with a message, and what
// was read before stays.
inline constexpr long long kDefinitionStepsPerChar = 4;
inline constexpr long long kDefinitionStepsPerType = 256;
inline constexpr long long kDefinitionTextAllowance = 1000000;
inline constexpr long long definitionTextSteps(long long length, long long typesBefore) {
    return kDefinitionStepsPerChar * length + kDefinitionStepsPerType * typesBefore + kDefinitionTextAllowance;
}

}  // namespace fontis
