#pragma once
// Answer flags of the dialogue: per node index, one flag per answer (true = the right answer).

#include <vector>

struct DialogueAnswerKeyData {
  bool isValue = false;
};

struct DialogueAnswerKeysDatas {
  std::vector<DialogueAnswerKeyData> answerDatas{};  // by answer index
};
