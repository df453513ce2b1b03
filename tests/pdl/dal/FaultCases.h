#pragma once
// The files of the faults folder's hostile/ that a test reads beside fixtures
// of the same cause made in the test (a missing file is left out with a
// message, so that a checkout without the folder still passes), and the
// warnings the library reports meanwhile.
#include <iostream>
#include <string>
#include <vector>

#include "pdl/cos/CorpusSupport.h"
#include "pdl/cos/WarningHandler.h"
#include "pdl/dal/DalTestSupport.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {
namespace Testing {

// The warnings reported, as their codes and first data values.
class WarningTexts : public COS::WarningHandler {
public:
    void OnWarnings(const CEL::Errors& warnings) override
    {
        for (const CEL::Error& warning : warnings) {
            const std::wstring number = warning.GetData(0);
            texts.push_back(warning.GetCode() + " " + std::string(number.begin(), number.end()));
        }
    }
    std::vector<std::string> texts;
};

struct FaultCase {
    std::string name;
    std::string bytes;
};

// The files named (hostile/NAME, also looked for in pending/), then the
// fixtures.
inline std::vector<FaultCase> FaultCases(const std::vector<std::string>& files,
                                         const std::vector<FaultCase>& fixtures)
{
    std::vector<FaultCase> cases;
    for (const std::string& name : files) {
        const std::string path = COS::Testing::CorpusFaultFile("hostile/" + name);
        if (path.empty())
            std::cout << "no " << name << " (../shared/corpus-faults: " << COS::Testing::CorpusFaultsDirectory()
                      << ")\n";
        else
            cases.push_back({name, ReadFile(path)});
    }
    cases.insert(cases.end(), fixtures.begin(), fixtures.end());
    return cases;
}

} // namespace Testing
} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
