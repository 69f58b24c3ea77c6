#pragma once
// A named object that tells other programs on this computer that a program is running: a local
// server listening on the name for as long as the marker lives. Another program asks with
// `exists`, which succeeds only while someone holds the name.
#include <QString>
#include <memory>

class QLocalServer;

namespace vantrel {

inline constexpr const char* kRunningMarkerName = "TEVRA_QUILLA_IS_RUNNING";
inline constexpr const char* kBuilderMarkerName = "TTEVRA_BUILDER_IS_RUNNING";

class NamedMarker {
 public:
  explicit NamedMarker(const QString& name);
  ~NamedMarker();
  NamedMarker(const NamedMarker&) = delete;
  NamedMarker& operator=(const NamedMarker&) = delete;

  // False when another running copy already holds the name (the name stays marked all the same).
  bool holding() const;

  static bool exists(const QString& name);

 private:
  std::unique_ptr<QLocalServer> server_;
};

}  // namespace vantrel
