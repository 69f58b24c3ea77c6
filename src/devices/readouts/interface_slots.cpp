/*
 * Builds the list of fields that places each Cropico and Accu-Temp setting at its position in the
 * interface file's record, with the same block of fields for each input.
 */
#include "devices/readouts/interface_slots.h"

#include <string>

#include "devices/precision/interface_slots.h"

namespace vantrel {

namespace {

using slot::Choices;
using namespace input_choices;

// Thermocouple type letters offered by every type field.
const Choices kTcType = {"B", "C", "D", "E", "J", "K", "N", "R", "S", "T"};

}  // namespace

std::vector<FieldSpec> cropicoSlots() {
  std::vector<FieldSpec> f;
  const Choices& std = prtStandards();
  const Choices& rjStd = junctionStandards();
  // Per input: the flag positions of the two probe kinds and of the fitted expansion, then the
  // first PRT slot and the first thermocouple slot.
  struct In { std::string ch; int prtFlag, expFlag, fitted, base, tcBase; };
  // Input A's PRT fields take slots 0 to 10 and its thermocouple fields 22 to 30; input B's take
  // 11 to 21 and 31 to 39, so the blocks never overlap.
  for (const In& in : {In{"A", 0, 1, 4, 0, 22}, In{"B", 2, 3, 5, 11, 31}}) {
    const std::string zero = in.ch + "0";
    const std::string exp = in.ch + "1-" + in.ch + "4";
    f.push_back(slot::flagChoice(zero + " Probe", in.prtFlag, "Thermocouple", "PRT"));
    f.push_back(slot::flagChoice(exp + " Probe", in.expFlag, "Thermocouple", "PRT"));
    f.push_back(slot::flag(in.ch + " Expansion Fitted", in.fitted));
    f.push_back(slot::list(zero + " Wires", in.base, wires()));
    f.push_back(slot::list(zero + " Current", in.base + 1, current()));
    f.push_back(slot::list(zero + " Root 2", in.base + 2, root2()));
    f.push_back(slot::list(zero + " PRT Standard", in.base + 3, std));
    f.push_back(slot::list(exp + " Wires", in.base + 4, wires()));
    f.push_back(slot::list(exp + " Current", in.base + 5, current()));
    f.push_back(slot::list(exp + " Root 2", in.base + 6, root2()));
    // Each expansion row has its own PRT standard at base+7 to base+10, after the expansion's
    // shared wires, current and root 2.
    for (int i = 1; i <= 4; ++i)
      f.push_back(slot::list(in.ch + std::to_string(i) + " PRT Standard", in.base + 6 + i, std));
    f.push_back(slot::list(zero + " Reference Junction Mode", in.tcBase, junctionMode()));
    f.push_back(slot::list(zero + " Reference Junction Standard", in.tcBase + 1, rjStd));
    f.push_back(slot::list(zero + " Thermocouple Type", in.tcBase + 2, kTcType));
    f.push_back(slot::list(exp + " Reference Junction Mode", in.tcBase + 3, junctionMode()));
    f.push_back(slot::list(exp + " Reference Junction Standard", in.tcBase + 4, rjStd));
    // Each expansion row's own type sits at tcBase+5 to tcBase+8, after the shared junction mode
    // and standard.
    for (int i = 1; i <= 4; ++i)
      f.push_back(slot::list(in.ch + std::to_string(i) + " Thermocouple Type", in.tcBase + 4 + i, kTcType));
  }
  return f;
}

}  // namespace vantrel
