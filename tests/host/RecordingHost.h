// A host callback that records every call the plug-in makes and answers from
// a table the test fills. A callback is a plain function pointer, so the
// recorder is one object per test program; each fixture resets it.
#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <vector>

#include "host/VstAbi.h"

namespace qel::test {

struct HostCall {
    vst::AEffect* effect;
    int32_t opcode;
    int32_t index;
    intptr_t value;
    void* ptr;
    float opt;
    // For audioMasterAutomate: the parameter's value as the plug-in reported
    // it at the moment of the call, to tell whether it was set first.
    float parameterSeen;
};

struct RecordingHost {
    std::vector<HostCall> calls;
    std::map<int32_t, intptr_t> answers;
    // Successive answers to audioMasterVersion; when used up, answers[] rules.
    std::deque<intptr_t> versionAnswers;

    void reset()
    {
        calls.clear();
        answers.clear();
        versionAnswers.clear();
        answers[vst::audioMasterVersion] = vst::kVstVersion;
    }

    int countOf(int32_t opcode) const
    {
        int count = 0;
        for (const HostCall& call : calls)
            count += call.opcode == opcode ? 1 : 0;
        return count;
    }
};

inline RecordingHost recordingHost;

inline intptr_t recordingHostCallback(vst::AEffect* effect, int32_t opcode, int32_t index, intptr_t value,
                                      void* ptr, float opt)
{
    float seen = 0.0f;
    if (opcode == vst::audioMasterAutomate && effect != nullptr && effect->getParameter != nullptr)
        seen = effect->getParameter(effect, index);
    recordingHost.calls.push_back(HostCall{effect, opcode, index, value, ptr, opt, seen});
    if (opcode == vst::audioMasterVersion && !recordingHost.versionAnswers.empty()) {
        intptr_t answer = recordingHost.versionAnswers.front();
        recordingHost.versionAnswers.pop_front();
        return answer;
    }
    auto found = recordingHost.answers.find(opcode);
    return found != recordingHost.answers.end() ? found->second : 0;
}

}  // namespace qel::test
