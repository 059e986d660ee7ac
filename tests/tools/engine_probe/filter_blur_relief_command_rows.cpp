/*
 * Lets the filter subcommand build nine blur and relief commands from name=value keys. Each
 * builder holds a table that pairs a key with a field number, and passes it with its command class
 * to one shared template, which forwards to buildProbeRecordCommand. The register function at the
 * end ties each builder to the class name typed on the command line. It has to run before that
 * name is looked up. Building happens after all options are read, and a builder that returns null
 * makes the subcommand print the error text and exit with 3.
 */
#include "tests/tools/engine_probe/filter_blur_relief_command_rows.h"

#include "filters/blurs/blur_commands.h"
#include "filters/relief/relief_commands.h"
#include "tests/tools/engine_probe/filter_command_class.h"

namespace engine_probe {

namespace {

// One build per command: its keys name the record's fields.
template <class Command, size_t N>
std::unique_ptr<JQ::Pinsel::Filter> buildBlurReliefProbe(const ProbeKeys& keys,
                                                         const ProbeField (&fields)[N],
                                                         std::string& error) {
    // N is deduced from the table passed in, so a row added to a builder's table needs no count
    // kept beside it.
    return buildProbeRecordCommand<Command>(keys, fields, error);
}

// The run setup parameter is unnamed here and in the builders below: these commands take
// everything from their keys. It stays in the signature because the registered rows share one
// function type.
std::unique_ptr<JQ::Pinsel::Filter> buildProbeBlur(const ProbeKeys& keys, ProbeRunSetup&,
                                                   std::string& error) {
    // The numbers run from 1 without gaps in each table of this file. With this one, width=5 is
    // meant for field 2. A wrong number would still compile and send the value to another field.
    static constexpr ProbeField fields[] = {{"angle", 1}, {"width", 2}, {"strength", 3}};
    return buildBlurReliefProbe<CFilterBlur>(keys, fields, error);
}

// This and the following builders differ in their table and command class alone, so a new command
// needs such a pair and a row below.
std::unique_ptr<JQ::Pinsel::Filter> buildProbeMirrage(const ProbeKeys& keys, ProbeRunSetup&,
                                                      std::string& error) {
    static constexpr ProbeField fields[] = {
        {"angle", 1}, {"width", 2}, {"density", 3}, {"count", 4}, {"condition", 5}};
    return buildBlurReliefProbe<CFilterMirrage>(keys, fields, error);
}

std::unique_ptr<JQ::Pinsel::Filter> buildProbeMotionBlur(const ProbeKeys& keys, ProbeRunSetup&,
                                                         std::string& error) {
    static constexpr ProbeField fields[] = {{"strength", 1}, {"direction", 2}};
    return buildBlurReliefProbe<CFilterMotionBlur>(keys, fields, error);
}

std::unique_ptr<JQ::Pinsel::Filter> buildProbeDash(const ProbeKeys& keys, ProbeRunSetup&,
                                                   std::string& error) {
    // The same key can have another number in another command: angle is field 5 here and field 1
    // in the blur's table.
    static constexpr ProbeField fields[] = {
        {"strength", 1}, {"clear", 2}, {"precision", 3}, {"kind", 4}, {"angle", 5}};
    return buildBlurReliefProbe<CFilterDash>(keys, fields, error);
}

std::unique_ptr<JQ::Pinsel::Filter> buildProbeEmboss(const ProbeKeys& keys, ProbeRunSetup&,
                                                     std::string& error) {
    static constexpr ProbeField fields[] = {{"direction", 1}};
    return buildBlurReliefProbe<CFilterEmboss>(keys, fields, error);
}

std::unique_ptr<JQ::Pinsel::Filter> buildProbeDiffusion(const ProbeKeys& keys, ProbeRunSetup&,
                                                        std::string& error) {
    static constexpr ProbeField fields[] = {{"strength", 1}};
    return buildBlurReliefProbe<CFilterDiffusion>(keys, fields, error);
}

std::unique_ptr<JQ::Pinsel::Filter> buildProbeWind(const ProbeKeys& keys, ProbeRunSetup&,
                                                   std::string& error) {
    static constexpr ProbeField fields[] = {{"strength", 1}, {"direction", 2}};
    return buildBlurReliefProbe<CFilterWind>(keys, fields, error);
}

std::unique_ptr<JQ::Pinsel::Filter> buildProbeOilpicture(const ProbeKeys& keys, ProbeRunSetup&,
                                                         std::string& error) {
    static constexpr ProbeField fields[] = {{"touch", 1}};
    return buildBlurReliefProbe<CFilterOilpicture>(keys, fields, error);
}

std::unique_ptr<JQ::Pinsel::Filter> buildProbeSolarization(const ProbeKeys& keys, ProbeRunSetup&,
                                                           std::string& error) {
    static constexpr ProbeField fields[] = {{"mode", 1}};
    return buildBlurReliefProbe<CFilterSolarization>(keys, fields, error);
}

}  // namespace

// The strings are what the user types as CLASS, spelled like the C++ class names. The filter
// subcommand searches its filter rows first and comes to the commands when none matches, so a name
// used by a filter row would hide a command here.
void registerProbeBlurReliefCommands() {
    registerProbeCommandClass({"CFilterBlur", buildProbeBlur});
    registerProbeCommandClass({"CFilterMirrage", buildProbeMirrage});
    registerProbeCommandClass({"CFilterMotionBlur", buildProbeMotionBlur});
    registerProbeCommandClass({"CFilterDash", buildProbeDash});
    registerProbeCommandClass({"CFilterEmboss", buildProbeEmboss});
    registerProbeCommandClass({"CFilterDiffusion", buildProbeDiffusion});
    registerProbeCommandClass({"CFilterWind", buildProbeWind});
    registerProbeCommandClass({"CFilterOilpicture", buildProbeOilpicture});
    registerProbeCommandClass({"CFilterSolarization", buildProbeSolarization});
}

}  // namespace engine_probe
