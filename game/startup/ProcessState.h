#pragma once
// What the game keeps once per process rather than per run: the current save record
// (UserStaticStorage::Current), the server clock (DataTimeLoader::CurrentTime), the language and
// its tables (LocalizationProvider) and the named view nodes (TransformsRegistry). Each is
// reached through its own static accessor, so code anywhere can call it directly; this is the one
// place that puts them all back as a new process has them, so that two games (or two sets of
// services) made one after another in a process never see each other's state.
//
//   ProcessState::Reset();      // a test fixture, before and after its case
//   ProcessState _process;      // a run's first member: clean when it starts, clean once it ends

class ProcessState {
 public:
  // An empty record, no server time yet, no translations and English, no registered nodes.
  static void Reset();

  ProcessState() { Reset(); }
  ~ProcessState() { Reset(); }
  ProcessState(const ProcessState&) = delete;
  ProcessState& operator=(const ProcessState&) = delete;
};
