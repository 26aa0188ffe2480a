#include "model/model_file.h"

#include <algorithm>
#include <cstdint>
#include <ctime>
#include <filesystem>
#include <optional>

#include "common/file_lookup.h"
#include "common/text_file.h"
#include "common/texts.h"
#include "model/model_layout.h"
#include "shell/paths.h"

namespace parvane {

namespace {

constexpr int kMaxCount = 32767;

void ReportFileError(Ui& ui, const std::string& path, const std::string& error) {
  ui.Show(path + kCR + error, kFileErrorTitle, MessageIcon::Warning);
}

/// Where the data file named on line 1 of a model file is: as stored (its name matched
/// without regard to case), or else beside the model file, since a model and its data file
/// may be moved together. When neither exists the name beside the model file is returned, so
/// that the error names the place that was looked at last. A name without a folder belongs
/// beside the model file only (never in the current folder), so a model pair shipped that
/// way opens wherever the two are copied.
std::string LocateDataFile(const std::string& stored, const std::string& modelPath) {
  const std::string folder = FolderOf(stored);
  if (!folder.empty())
    if (const auto found = FindPathNoCase(stored)) return *found;
  const std::string name = stored.substr(folder.size());
  const std::string beside = FolderOf(modelPath) + name;
  if (const auto found = FindPathNoCase(beside)) return *found;
  return beside;
}

/// The fewest bytes in which a file can hold `fields` numbers and `texts` text lines: a
/// digit and a delimiter for each number, a line end for each text (the last line may lack
/// its line end).
std::uint64_t FewestBytes(std::uint64_t fields, std::uint64_t texts) { return 2 * fields + texts - 2; }

std::uint64_t FewestModelFileBytes(std::uint64_t n, std::uint64_t h, std::uint64_t c) {
  const std::uint64_t agents = h + 2, k = std::max<std::uint64_t>(c, 4), t = 3 * n + 14;
  const std::uint64_t fields = 15 + (agents + 1) * (6 + k + 2 + 2) + (h + 1) * 6 + n * 11 + 24 + 2 * (t + 1);
  return FewestBytes(fields, 3);
}

std::uint64_t FewestDataFileBytes(std::uint64_t n, std::uint64_t h, std::uint64_t c) {
  const std::uint64_t agents = h + 2, g = 3 * n + 8, t = 3 * n + 14;
  const std::uint64_t fields =
      3 + (h + 1) * 6 + (n + 1) * (2 * (n + 1) + 26 + (g - n) + 2 * t) + (c + 3) * (h + 1) + 8 + 6;
  return FewestBytes(fields, n + c + agents + 2);
}

/// Dimensions that announce more records than the file holds are refused before anything
/// is allocated for them: a short file must not make the reader claim gigabytes.
/// Dimensions beyond the store's limits are left to AllocateModel, which reports them.
void CheckRoomFor(const ValueReader& in, int line, int n, int h, int c, bool modelFile) {
  if (ModelBytes(n, c, h) > kModelMemoryBudgetBytes) return;
  const std::uint64_t fewest = modelFile ? FewestModelFileBytes(n, h, c) : FewestDataFileBytes(n, h, c);
  if (in.Size() >= fewest) return;
  throw FileError("Line " + std::to_string(line) + ": the file is too short for " + std::to_string(n) +
                  " industries, " + std::to_string(h) + " households and " + std::to_string(c) +
                  " consumer goods (it holds " + std::to_string(in.Size()) + " bytes, they need at least " +
                  std::to_string(fewest) + ").");
}

/// The dimensions line of a data file; they must be those already allocated.
void CheckDataDimensions(ValueReader& in, const ModelStore& m) {
  const int line = in.LineNumber();
  const int n = in.Count(1, kMaxCount, "the number of industries");
  const int h = in.Count(1, kMaxCount, "the number of households");
  const int c = in.Count(1, kMaxCount, "the number of consumer goods");
  if (n != m.NumIndustries || h != m.NumHouseholds || c != m.NumConsumerGoods)
    throw FileError("Line " + std::to_string(line) + ": the data file is for " +
                    std::to_string(n) + " industries, " + std::to_string(h) + " households and " +
                    std::to_string(c) + " consumer goods, the model for " +
                    std::to_string(m.NumIndustries) + ", " + std::to_string(m.NumHouseholds) +
                    " and " + std::to_string(m.NumConsumerGoods) + ".");
}

/// The four fields of the folder trailer: data folder, scratch folder, tax system code and
/// date. Folders end with '/', so "/,/" separates the two folders even when a folder name
/// holds a comma.
struct Trailer {
  std::string scratchFolder, taxSystemCode, date;
};

std::string Trim(std::string_view text) {
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  return std::string(text.substr(first, text.find_last_not_of(' ') - first + 1));
}

Trailer ParseTrailer(const std::string& line) {
  Trailer t;
  std::string_view rest(line);
  const std::size_t lastComma = rest.rfind(',');
  if (lastComma == std::string_view::npos) return t;
  t.date = Trim(rest.substr(lastComma + 1));
  rest = rest.substr(0, lastComma);
  const std::size_t codeComma = rest.rfind(',');
  if (codeComma == std::string_view::npos) return t;
  // The code is read by character position, so only an all-blank code is trimmed (to "").
  t.taxSystemCode = std::string(rest.substr(codeComma + 1));
  if (Trim(t.taxSystemCode).empty()) t.taxSystemCode.clear();
  rest = rest.substr(0, codeComma);
  std::size_t folderComma = rest.find("/,/");
  folderComma = folderComma == std::string_view::npos ? rest.find(',') : folderComma + 1;
  if (folderComma != std::string_view::npos) t.scratchFolder = Trim(rest.substr(folderComma + 1));
  return t;
}

/// Reads the data file records after the dimensions line into `m` and applies the trailer.
void ReadDataRecords(ValueReader& in, ModelStore& m, Workspace& w) {
  layout::Reader reader(in);
  layout::DataBody(reader, m);
  const Trailer trailer = ParseTrailer(in.Line());
  w.DataFolder = FolderOf(m.DataFileName);
  if (!trailer.scratchFolder.empty() && FolderAccessible(trailer.scratchFolder))
    w.ScratchFolder = trailer.scratchFolder;
  if (!trailer.date.empty()) m.ModelDate = trailer.date;
  m.TaxSystemCode = trailer.taxSystemCode;
  SetBorderAdjustmentFromCode(m);
  m.AgentName(0) = kInventoriesName;
  m.ComputedGNE = m.BenchmarkGNP;
  SyncSavingGoodPrice(m);
}

/// Reads into `staged` from the data file it names; true when it worked.
bool ReadDataInto(Session& s, ModelStore& staged, bool allocateFromFile) {
  const std::string& path = staged.DataFileName;
  BusyCaption busy(s.ui, "Reading " + path);
  try {
    ValueReader in(path);
    if (allocateFromFile) {
      staged.NumIndustries = in.Count(1, kMaxCount, "the number of industries");
      staged.NumHouseholds = in.Count(1, kMaxCount, "the number of households");
      staged.NumConsumerGoods = in.Count(1, kMaxCount, "the number of consumer goods");
      CheckRoomFor(in, 1, staged.NumIndustries, staged.NumHouseholds, staged.NumConsumerGoods, false);
      if (!AllocateModel(staged, s.ui)) return false;
    } else {
      CheckDataDimensions(in, staged);
    }
    Workspace workspace = s.workspace;
    ReadDataRecords(in, staged, workspace);
    s.workspace = std::move(workspace);
    return true;
  } catch (const FileError& e) {
    ReportFileError(s.ui, path, e.what());
    return false;
  }
}

void WriteDataRecords(SafeFileWriter& out, const Session& s, ModelStore& m) {
  layout::Writer writer(out);
  writer.Numbers({static_cast<double>(m.NumIndustries), static_cast<double>(m.NumHouseholds),
                  static_cast<double>(m.NumConsumerGoods)});
  layout::DataBody(writer, m);
  writer.Text(s.workspace.DataFolder + "," + s.workspace.ScratchFolder + "," + m.TaxSystemCode +
              "," + TodayForFiles());
}

void WriteModelRecords(SafeFileWriter& out, ModelStore& m, const ModelFileHeader& h) {
  layout::Writer writer(out);
  writer.Text(m.DataFileName);
  writer.Text(m.ModelDescription);
  writer.Text(TodayForFiles());
  writer.Numbers({static_cast<double>(m.NumIndustries), static_cast<double>(m.NumHouseholds),
                  static_cast<double>(m.NumConsumerGoods), h.RateOfReturn, h.WageRate,
                  h.ExchangeRate, h.CalibrationSetting, h.BaseSavingGoodPrice, h.ForeignTransfers,
                  h.Tolerance, h.FederalInitialAmount, h.StateInitialAmount,
                  static_cast<double>(h.PERatio), h.IncomeScale,
                  static_cast<double>(h.IncomeTaxDegree)});
  layout::ModelBody(writer, m);
}

std::string AbsolutePath(const std::string& path) {
  std::error_code ec;
  const auto absolute = std::filesystem::absolute(path, ec);
  return ec ? path : absolute.lexically_normal().string();
}

}  // namespace

ModelFileHeader HeaderFromStore(const ModelStore& m) {
  ModelFileHeader h;
  h.RateOfReturn = m.RateOfReturn;
  h.WageRate = m.WageRate;
  h.ExchangeRate = m.ExchangeRate;
  h.CalibrationSetting = m.CalibrationSetting;
  h.BaseSavingGoodPrice = m.BaseSavingGoodPrice;
  h.ForeignTransfers = m.ForeignTransfers;
  h.Tolerance = m.Tolerance;
  h.FederalInitialAmount = m.FederalTaxRates(0, 0);
  h.StateInitialAmount = m.StateTaxRates(0, 0);
  h.PERatio = m.PERatio;
  h.IncomeScale = m.IncomeScale;
  h.IncomeTaxDegree = m.IncomeTaxDegree;
  return h;
}

bool ReadModelFile(Session& s, const std::string& path) {
  ModelStore staged;
  staged.ModelFileName = path;
  {
    BusyCaption busy(s.ui, "Reading " + path);
    try {
      ValueReader in(path);
      staged.DataFileName = in.Line();
      staged.ModelDescription = in.Line();
      staged.ModelDate = in.Line();
      staged.DataFileName = LocateDataFile(staged.DataFileName, path);
      const int dimensionsLine = in.LineNumber();
      staged.NumIndustries = in.Count(1, kMaxCount, "the number of industries");
      staged.NumHouseholds = in.Count(1, kMaxCount, "the number of households");
      staged.NumConsumerGoods = in.Count(1, kMaxCount, "the number of consumer goods");
      staged.RateOfReturn = in.Number();
      staged.WageRate = in.Number();
      staged.ExchangeRate = in.Number();
      staged.CalibrationSetting = in.Number();
      staged.BaseSavingGoodPrice = in.Number();
      staged.ForeignTransfers = in.Number();
      staged.Tolerance = in.Number();
      CheckRoomFor(in, dimensionsLine, staged.NumIndustries, staged.NumHouseholds, staged.NumConsumerGoods, true);
      if (!AllocateModel(staged, s.ui)) return false;
      staged.FederalTaxRates(0, 0) = in.Number();
      staged.StateTaxRates(0, 0) = in.Number();
      staged.PERatio = in.Count(-32768, 32767, "the P/E ratio");
      staged.IncomeScale = in.Number();
      staged.IncomeTaxDegree = in.Count(0, 9, "the degree of the income tax");
      layout::Reader reader(in);
      layout::ModelBody(reader, staged);
    } catch (const FileError& e) {
      ReportFileError(s.ui, path, e.what());
      return false;
    }
  }
  if (!ReadDataInto(s, staged, false)) return false;
  staged.PolynomialIncomeTax = staged.IncomeTaxDegree > 1;
  s.model = std::move(staged);
  return true;
}

bool ReadDataFile(Session& s) {
  ModelStore staged = s.model;
  if (!ReadDataInto(s, staged, false)) return false;
  s.model = std::move(staged);
  return true;
}

bool OpenDataFile(Session& s, const std::string& path) {
  ModelStore staged;
  staged.DataFileName = path;
  if (const auto found = FindPathNoCase(path)) staged.DataFileName = *found;
  if (!ReadDataInto(s, staged, true)) return false;
  s.model = std::move(staged);
  return true;
}

std::string DataFileNameFor(const std::string& modelPath) {
  const std::string extension = ".VZM";
  if (modelPath.size() > extension.size() &&
      EqualNoCase(modelPath.substr(modelPath.size() - extension.size()), extension))
    return modelPath.substr(0, modelPath.size() - 3) + "CFF";
  return modelPath + ".CFF";
}

std::string TodayForFiles() {
  const std::time_t now = std::time(nullptr);
  const std::tm* local = std::localtime(&now);
  char text[16] = "01-01-1970";
  if (local) std::strftime(text, sizeof text, "%m-%d-%Y", local);
  return text;
}

bool SaveModelFile(Session& s, const std::string& path) { return SaveModelFile(s, path, WriteSync::kEachFile); }

bool SaveModelFile(Session& s, const std::string& path, WriteSync sync) {
  ModelStore& m = s.model;
  const std::string modelPath = AbsolutePath(path);
  const std::string previousDataFile = m.DataFileName;
  m.DataFileName = DataFileNameFor(modelPath);
  std::string failing = modelPath;
  try {
    BusyCaption busy(s.ui, "Writing " + modelPath);
    SafeFileWriter modelOut(modelPath, sync);
    WriteModelRecords(modelOut, m, HeaderFromStore(m));
    failing = m.DataFileName;
    s.ui.SetCaption("Writing " + m.DataFileName);
    SafeFileWriter dataOut(m.DataFileName, sync);
    WriteDataRecords(dataOut, s, m);
    // Both files are on disk before either replaces its old self, so a failure leaves the
    // old pair whole and only a kill between the two renames can mix them; nothing else
    // (not even the folder's sync) is done between those renames.
    failing = modelPath;
    modelOut.Write();
    failing = m.DataFileName;
    dataOut.Write();
    dataOut.Publish(false);
    failing = modelPath;
    modelOut.Publish(false);
    if (sync == WriteSync::kEachFile) SyncFolder(FolderOf(modelPath));
  } catch (const FileError& e) {
    m.DataFileName = previousDataFile;
    ReportFileError(s.ui, failing, e.what());
    return false;
  }
  m.ModelFileName = modelPath;
  return true;
}

bool WriteModelFile(Session& s, const std::string& path, const ModelFileHeader& header) {
  try {
    BusyCaption busy(s.ui, "Writing " + path);
    SafeFileWriter out(path);
    WriteModelRecords(out, s.model, header);
    out.Commit();
  } catch (const FileError& e) {
    ReportFileError(s.ui, path, e.what());
    return false;
  }
  return true;
}

bool WriteDataFile(Session& s) {
  const std::string& path = s.model.DataFileName;
  try {
    BusyCaption busy(s.ui, "Writing " + path);
    SafeFileWriter out(path);
    WriteDataRecords(out, s, s.model);
    out.Commit();
  } catch (const FileError& e) {
    ReportFileError(s.ui, path, e.what());
    return false;
  }
  return true;
}

}  // namespace parvane
