/*
 * Builds the catalogue of every simulated instrument once from the family functions; `makeProfile`
 * finds a name in it, builds the profile with that entry's factory and sets `vary` from the
 * options.
 */
#include <algorithm>

#include "sim/profiles/families.h"

namespace vantrel::sim {

const std::vector<ProfileInfo>& profiles() {
  // A function-local static is initialised once, on first call.
  static const std::vector<ProfileInfo> all = [] {
    std::vector<ProfileInfo> list;
    // `makeProfile` takes the first entry that lists a name, so this order decides which entry
    // serves a name listed twice.
    for (auto family : {testProfiles, dostmannLineProfiles, dostmannBinaryProfiles, anvilleProfiles, jofraDtiProfiles,
                        hartReadoutProfiles, premaProfiles, aoipProfiles, scpiReadoutProfiles, sourceProfiles,
                        calibratorProfiles,
                        modbusProfiles,
                        precisionProfiles,
                        precisionReadoutProfiles,
                        bridgeProfiles,
                       }) {
      auto part = family();
      list.insert(list.end(), part.begin(), part.end());
    }
    return list;
  }();
  return all;
}

bool varies(const Options& options) {
  const auto it = options.find("vary");
  // "vary=0" and "vary=" give false; any other value, such as "yes", gives true.
  return it != options.end() && !it->second.empty() && it->second != "0";
}

std::unique_ptr<Profile> makeProfile(const std::string& name, const Options& options) {
  for (const auto& p : profiles())
    if (std::find(p.names.begin(), p.names.end(), name) != p.names.end()) {
      auto profile = p.make(name, options);
      // `vary` is set only after construction, so constructors cannot see it; a null result from a
      // factory is returned unchanged.
      if (profile) profile->vary = varies(options);
      return profile;
    }
  return nullptr;
}

}  // namespace vantrel::sim
