/*
 * Adds two subcommands that print or write what is registered about component types. Each keeps
 * its options in shared storage, its callback passes them to PrintTypes or WriteSchema, and a
 * nonzero return becomes a CLI::RuntimeError that carries the exit status.
 */
#include "app/commands/TypesCommand.h"

#include "app/commands/ArgumentChecks.h"
#include "app/commands/SchemaWriter.h"
#include "engine/core/ComponentType.h"
#include "engine/core/FileWrite.h"

#include <fmt/format.h>
#include <CLI/CLI.hpp>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace vx::app {

namespace {

struct TypesOptions {
  std::vector<std::string> names;
  bool json = false;
};

int PrintTypes(const TypesOptions& o) {
  std::vector<const ComponentType*> types;
  for (const std::string& name : o.names) {
    // Names are looked up before anything is printed, so one unknown name ends the command with
    // status 2 and no partial listing.
    const ComponentType* t = ComponentType::Find(name);
    if (!t) {
      std::fprintf(stderr, "vornex types: unknown component type \"%s\"%s\n", name.c_str(),
                   DidYouMeanType(name).c_str());
      return 2;
    }
    types.push_back(t);
  }
  // Without names, the full registry is listed by name; given names keep the order and repeats the
  // user typed.
  if (o.names.empty()) {
    types = ComponentType::Registered();
    std::sort(types.begin(), types.end(), [](auto* a, auto* b) { return a->name < b->name; });
  }
  if (o.json) {
    nlohmann::json out = nlohmann::json::array();
    for (const ComponentType* t : types) out.push_back(DescribeType(*t));
    fmt::print("{}\n", out.dump(2));
    return 0;
  }
  for (size_t i = 0; i < types.size(); ++i) fmt::print("{}{}", i ? "\n" : "", TypeText(*types[i]));
  return 0;
}

int WriteSchema(const std::filesystem::path& out) {
  const std::string text = SceneSchema().dump(2) + "\n";
  // An empty path means standard output, and both writers return an empty string on success or the
  // reason for the failure.
  const std::string why = out.empty() ? WriteStandardOutput(text) : WriteFileAtomically(out, text);
  if (why.empty()) return 0;
  std::fprintf(stderr, "vornex schema: cannot write %s: %s\n", out.empty() ? "to standard output" : out.c_str(),
               why.c_str());
  return 1;
}

}  // namespace

void AddTypesCommands(CLI::App& cli) {
  // Shared because the parser stores into it and the callback reads it after this function has
  // returned.
  auto types = std::make_shared<TypesOptions>();
  CLI::App* typesCommand = cli.add_subcommand(
      "types", "Print every component type scene files may name: its fields (type, default, values) and operations");
  typesCommand->add_option("type", types->names, "Print only these types");
  typesCommand->add_flag("--json", types->json, "Print JSON instead of text");
  typesCommand->footer(
      "Exit status: 0 printed; 1 standard output could not be written; 2 an unknown type name (the nearest names are "
      "suggested).");
  typesCommand->callback([types] {
    // The callback returns nothing, so throwing is how it hands a nonzero status to the parser's
    // caller.
    if (const int status = PrintTypes(*types)) throw CLI::RuntimeError(status);
  });

  auto out = std::make_shared<std::filesystem::path>();
  CLI::App* schema = cli.add_subcommand(
      "schema", "Write a JSON Schema (draft-07) of scene files, for an editor to validate and complete them");
  schema->add_option("--out", *out, "Write it to this file (default: standard output)")->check(OutputFile());
  schema->footer("Exit status: 0 written; 1 the file (or standard output) could not be written; 2 bad arguments.");
  schema->callback([out] {
    if (const int status = WriteSchema(*out)) throw CLI::RuntimeError(status);
  });
}

}  // namespace vx::app
