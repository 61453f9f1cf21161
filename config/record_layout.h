#pragma once
// Where a device record keeps its keys and panels, and a frame record its
// children. The header's capability word chooses among the record layouts
// of the grey-screen models, the colour-screen models and the Marantz device
// record.
#include <cstddef>
#include <cstdint>

struct HardKeyField {
  std::uint32_t actions;  // offset of the key's action list
  bool labelled;          // the key has a label of its own, listed only with hard keys on
  const char* heading;    // the key's heading in the text listing
  const char* name;       // the key's name: the heading without its tab and blanks
  std::uint32_t label;    // offset of the key's label, for a labelled key
};

struct RecordLayout {
  const char* deviceLayout;  // "grey", "colour" or "marantz"
  const char* frameLayout;   // "grey" or "colour"
  const HardKeyField* keys;  // in listing order
  std::size_t keyCount;
  std::uint32_t deviceFirstPanel;
  std::uint32_t frameChildCount;
  std::uint32_t frameChildren;
  // Frames and buttons of the colour screen: colour words, and the text
  // option byte.
  bool colourRecords = false;
};

// The layout that the header's capability word selects.
const RecordLayout& LayoutFor(std::uint32_t capabilities);
