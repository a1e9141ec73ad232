// The page's script: layout and events only. Every check, message and report
// line comes from the core (src/web), run here in WebAssembly; nothing is
// sent anywhere.
"use strict";

const kSavedInputsKey = "torquel.savedInputs";
const kNotesLimit = 250; // characters as a user counts them
const kWarningCaption = "Warning";
const kErrorCaption = "Torquel";
const kNothingSelected = "You have not selected any text.";

function byId(id) {
  return document.getElementById(id);
}

// The core's calls, each a JSON reply. Texts go through the heap with their
// length (bytes as they are: a file's NUL bytes too), never through ccall's
// string arguments, which copy onto the small stack. A call that fails in
// the core's machinery itself (not one of its replies) gives {"error": why}.
function makeCore(module) {
  const encoder = new TextEncoder();
  let broken = null;
  const call = (name, texts = [], extra = []) => {
    if (broken) {
      return { error: broken };
    }
    const pointers = [];
    try {
      const args = [];
      for (const text of texts) {
        const bytes = typeof text === "string" ? encoder.encode(text) : text;
        const pointer = module._malloc(Math.max(bytes.length, 1));
        if (!pointer) {
          return { error: "There is not enough memory for this in the page." };
        }
        pointers.push(pointer);
        module.HEAPU8.set(bytes, pointer);
        args.push(pointer, bytes.length);
      }
      args.push(...extra);
      return JSON.parse(module.ccall(name, "string", args.map(() => "number"), args));
    } catch (error) {
      broken = "The calculator stopped working (" + error.message + "). Reload the page to go on.";
      return { error: broken };
    } finally {
      pointers.forEach((pointer) => module._free(pointer));
    }
  };
  return {
    texts: () => call("torquel_texts"),
    key: (key) => call("torquel_entry_key", [key]),
    entryText: (text) => call("torquel_entry_text", [text]),
    compute: (entries, notes, results) => call("torquel_compute", [entries, notes, results]),
    clearOutputs: () => call("torquel_outputs_clear"),
    addOutput: (name, bytes, size) => call("torquel_outputs_add", [name, bytes], [size]),
    compareOutputs: (sameData) => call("torquel_outputs_compare", [], [sameData ? 1 : 0]),
    setReferences: (pairs) =>
      call("torquel_outputs_references", [pairs.map((pair) => pair.join("\t")).join("\n")]),
  };
}

// The results text as the core and a saved file hold it: CR LF line ends.
function crlf(text) {
  return text.replace(/\r?\n/g, "\r\n");
}

// One message at a time, modal; the focus goes where the windows put it.
function showMessage(caption, text, focusAfter) {
  const dialog = byId("message");
  byId("message-caption").textContent = caption;
  byId("message-text").textContent = text;
  // After the browser gives the focus back to what had it before the
  // message, the field the core names takes it.
  dialog.onclose = () => {
    if (focusAfter) {
      setTimeout(() => focusAfter.focus(), 0);
    }
  };
  if (dialog.open) {
    dialog.close();
  }
  dialog.showModal();
  byId("message-ok").focus();
}

function showError(reply, focusAfter) {
  showMessage(kErrorCaption, reply.error, focusAfter);
}

function cutToCharacters(text, limit) {
  const segmenter = new Intl.Segmenter(undefined, { granularity: "grapheme" });
  const parts = Array.from(segmenter.segment(text), (s) => s.segment);
  return parts.length > limit ? parts.slice(0, limit).join("") : text;
}

// The description with its addresses as links (opened in a tab of their own).
function setDescription(box, text) {
  box.textContent = "";
  const parts = text.split(/(https:\/\/[^\s]+[^\s.,;)])/);
  parts.forEach((part, i) => {
    if (i % 2 === 0) {
      box.append(part);
      return;
    }
    const link = document.createElement("a");
    link.href = part;
    link.textContent = part;
    link.target = "_blank";
    link.rel = "noopener";
    box.append(link);
  });
}

function buildRows(core, texts) {
  const rows = byId("rows");
  const fields = [];
  texts.captions.forEach((caption, index) => {
    const row = document.createElement("div");
    row.className = "row";
    const label = document.createElement("label");
    label.textContent = caption;
    const field = document.createElement("input");
    field.type = "text";
    field.id = "entry" + (index + 1);
    field.autocomplete = "off";
    field.spellcheck = false;
    field.inputMode = "decimal";
    label.htmlFor = field.id;
    row.append(label, field);
    rows.append(row);
    fields.push(field);
    field.addEventListener("keydown", (event) => filterKey(core, field, event));
    field.addEventListener("beforeinput", (event) => filterTyped(core, field, event));
    field.addEventListener("input", () => limitLength(core, field));
  });
  return fields;
}

// The key filter: a printable key the core refuses shows its warning; a
// comma goes in as a full stop. A key the core cannot judge is refused.
function filterKey(core, field, event) {
  if (event.key.length !== 1 || event.ctrlKey || event.metaKey || event.altKey) {
    return;
  }
  const reply = core.key(event.key);
  if (reply.pass === event.key) {
    return;
  }
  event.preventDefault();
  if (reply.error) {
    showError(reply, field);
  } else if (reply.pass === "") {
    showMessage(reply.caption, reply.message, field);
  } else {
    field.setRangeText(reply.pass, field.selectionStart, field.selectionEnd, "end");
    limitLength(core, field);
  }
}

// Characters typed without a key the filter above can judge (a phone's
// keyboard, an input method: their key is "Unidentified") meet the same
// filter as they go in, each in turn: the first that it refuses shows its
// warning, a comma goes in as a full stop. Pasted and dropped text is not
// typed, and goes in unfiltered as in the windows.
function filterTyped(core, field, event) {
  if (event.inputType !== "insertText" || !event.data) {
    return;
  }
  let passed = "";
  for (const character of event.data) {
    const reply = core.key(character);
    if (reply.error || reply.pass === "") {
      event.preventDefault();
      field.setRangeText(passed, field.selectionStart, field.selectionEnd, "end");
      if (reply.error) {
        showError(reply, field);
      } else {
        showMessage(reply.caption, reply.message, field);
      }
      return;
    }
    passed += reply.pass;
  }
  if (passed !== event.data) {
    event.preventDefault();
    field.setRangeText(passed, field.selectionStart, field.selectionEnd, "end");
    limitLength(core, field);
  }
}

// A polite live region tells a screen reader the newest result, as the
// windows' description does: "Newest report: ...".
function announce(text) {
  const region = byId("announcement");
  region.textContent = "";
  setTimeout(() => (region.textContent = text), 0);
}

function limitLength(core, field) {
  const reply = core.entryText(field.value);
  if (reply.error) {
    showError(reply, field);
  } else if (reply.message) {
    field.value = reply.text;
    showMessage(reply.caption, reply.message, field);
  }
}

// Compare outputs: the files read locally (their bytes as they are; a file
// past the readers' limit, `largest`, is not read at all: the core refuses it
// by its size), what was read, the test. A new choice moves the comparison
// shown to the earlier ones (never lost: saved and printed with the newest);
// a choice made while files are still being read replaces that reading.
let comparisonsStarted = 0;
// The rule between two comparisons is the core's, as between two reports.
const comparisons = { earlier: [], shown: "", rule: "" };

// The comparison shown, as it is saved: the test, then what was read.
function shownComparison() {
  return byId("outputs-outcome").textContent + "\n\n" + byId("outputs-read").textContent + "\n";
}

// The comparison shown joins the earlier ones, below those made before it.
function keepShownComparison() {
  if (!comparisons.shown) {
    return;
  }
  comparisons.earlier.push(comparisons.shown);
  comparisons.shown = "";
  byId("outputs-earlier").textContent = comparisons.earlier.join("\n" + comparisons.rule + "\n\n");
  byId("earlier").hidden = false;
}

// A file's bytes (none past `largest`: the core refuses it by its size), or
// why the browser could not read them: a folder dropped, a file deleted or
// moved since it was chosen.
async function fileBytes(file, largest) {
  if (file.size > largest) {
    return new Uint8Array(0);
  }
  try {
    return new Uint8Array(await file.arrayBuffer());
  } catch (error) {
    const why = error && error.name ? error.name + (error.message ? ": " + error.message : "") : String(error);
    return "cannot read '" + file.name + "': the browser could not read it (" + why +
      "); a folder, or a file moved or deleted since it was chosen, cannot be read";
  }
}

async function compareFiles(core, files, largest, focusOutcome) {
  const comparison = ++comparisonsStarted;
  const outcome = byId("outputs-outcome");
  const read = byId("outputs-read");
  outcome.textContent = files.length ? "Reading " + files.length + " file(s)..." : "";
  read.textContent = "";
  const contents = [];
  for (const file of files) {
    contents.push(await fileBytes(file, largest));
    if (comparison !== comparisonsStarted) {
      return;
    }
  }
  const kept = comparisons.earlier.length;
  byId("files-held").textContent =
    (files.length ? "Compared: " + files.map((file) => file.name).join(", ") : "") +
    (kept ? " (earlier comparisons, kept below: " + kept + ")" : "");
  const cleared = core.clearOutputs();
  const lines = [];
  files.forEach((file, i) => {
    if (typeof contents[i] === "string") {
      lines.push(contents[i]); // the file could not be read: why, and the rest go on
      return;
    }
    const reply = cleared.error ? cleared : core.addOutput(file.name, contents[i], file.size);
    lines.push(reply.error || reply.read);
  });
  const chosen = cleared.error ? cleared : core.setReferences(references.chosen);
  const compared = chosen.error ? chosen : core.compareOutputs(byId("same-data").checked);
  read.textContent = lines.join("\n");
  outcome.textContent = compared.error || compared.text;
  comparisons.shown = outcome.textContent ? shownComparison() : "";
  unsaved.comparison = !compared.error || comparisons.earlier.length > 0;
  byId("compare-save").disabled = !comparisons.shown && !comparisons.earlier.length;
  showTable(compared.error ? {} : compared);
  showReferences(compared.error ? {} : compared);
  announce(compared.error || "Newest comparison: " + compared.summary);
  if (focusOutcome) {
    outcome.focus();
  }
}

// What a reload or a closed tab would lose: a report or a comparison that
// has been neither saved nor printed. The browser asks before leaving then.
const unsaved = { results: false, comparison: false };
function askBeforeLeaving() {
  window.addEventListener("beforeunload", (event) => {
    if (unsaved.results || unsaved.comparison) {
      event.preventDefault();
      event.returnValue = "";
    }
  });
}

// A text downloaded as a saved results file: CR LF line ends.
function download(text, name) {
  const blob = new Blob([crlf(text)], { type: "text/plain" });
  const link = document.createElement("a");
  link.href = URL.createObjectURL(blob);
  link.download = name;
  link.click();
  setTimeout(() => URL.revokeObjectURL(link.href), 0);
}

// The invariance table of the last comparison, for Copy table and the
// downloads: its text, HTML, Markdown, LaTeX and CSV as the core wrote them.
let table = {};
function showTable(compared) {
  table = compared.table_text ? compared : {};
  for (const id of ["copy-table", "download-csv", "download-markdown", "download-latex"]) {
    byId(id).disabled = !table.table_text;
  }
  byId("table-status").textContent = "";
}

// Copies the table as HTML (a word processor keeps its rows and columns)
// and as text, through the copy a user asks for.
function copyTable() {
  const put = (event) => {
    event.clipboardData.setData("text/html", table.table_html);
    event.clipboardData.setData("text/plain", table.table_text);
    event.preventDefault();
  };
  document.addEventListener("copy", put, { once: true });
  const copied = document.execCommand("copy");
  document.removeEventListener("copy", put);
  byId("table-status").textContent = copied
    ? "The table was copied." + (table.table_advice ? " " + table.table_advice : "")
    : "The browser did not let the page copy the table.";
}

// The model each model is tested against, as the person chose it in the
// table's choices (none: each against the one before it); new files forget
// them, comparing the same files again keeps them.
const references = { chosen: [], models: "" };

// A choice for each model but the first: the models above it, the one it
// is tested against chosen. The choices stay while the models do, so that
// the focus stays in the one just changed; its comparison's outcome is
// read out by the outcome's live region.
function showReferences(compared) {
  const models = compared.models ? compared.models.split("\n").filter((name) => name) : [];
  const against = compared.references ? compared.references.split("\n") : [];
  const box = byId("references");
  box.hidden = models.length < 3;
  if (references.models !== models.join("\n")) {
    references.models = models.join("\n");
    const list = byId("reference-choices");
    list.textContent = "";
    models.slice(1).forEach((model, i) => {
      const row = document.createElement("p");
      row.className = "option";
      const label = document.createElement("label");
      label.htmlFor = "reference-" + (i + 2);
      label.textContent = (i + 2) + ". " + model + " is tested against";
      const select = document.createElement("select");
      select.id = "reference-" + (i + 2);
      select.dataset.model = model;
      models.slice(0, i + 1).forEach((earlier, j) => {
        select.append(new Option((j + 1) + ". " + earlier, earlier));
      });
      row.append(label, " ", select);
      list.append(row);
    });
  }
  models.slice(1).forEach((model, i) => {
    const select = byId("reference-" + (i + 2));
    if (select && against[i + 1]) {
      select.value = against[i + 1];
    }
  });
}

function setUpTable() {
  byId("copy-table").addEventListener("click", copyTable);
  byId("download-csv").addEventListener("click", () =>
    download(table.table_csv, "invariance-table.csv"));
  byId("download-markdown").addEventListener("click", () =>
    download(table.table_markdown, "invariance-table.md"));
  byId("download-latex").addEventListener("click", () =>
    download(table.table_latex, "invariance-table.tex"));
}

// The comparisons' text as it is saved and printed: each one (the test, then
// what was read) in the order they were made, below a rule as reports are.
function comparisonText() {
  const all = comparisons.earlier.concat(comparisons.shown ? [comparisons.shown] : []);
  return all.join("\n" + comparisons.rule + "\n\n");
}

// Files dragged from the file manager: taken wherever they are dropped on
// the page, never opened in its place.
function carriesFiles(event) {
  return event.dataTransfer && Array.from(event.dataTransfer.types).includes("Files");
}
function setUpCompare(core, texts, showWorksheet, showCompare) {
  const largest = texts.largest_output;
  comparisons.rule = texts.separator_rule;
  const zone = byId("drop-zone");
  let last = [];
  // While a message box is open, a drop is refused, as in the windows: the
  // view behind the box stays, and the focus in the box.
  const compare = (files) => {
    if (byId("message").open) {
      return;
    }
    last = files;
    references.chosen = [];
    keepShownComparison();
    compareFiles(core, files, largest, true);
  };
  // Saying that the data files hold one data set compares the files again;
  // the focus stays on the box, and the outcome's live region is read out.
  byId("same-data").addEventListener("change", () => {
    if (last.length) {
      compareFiles(core, last, largest, false);
    }
  });
  // Choosing a model's reference compares the same files again, as the
  // same-data box does.
  byId("reference-choices").addEventListener("change", (event) => {
    const select = event.target;
    references.chosen = references.chosen.filter(([more]) => more !== select.dataset.model);
    references.chosen.push([select.dataset.model, select.value]);
    if (last.length) {
      compareFiles(core, last, largest, false);
    }
  });
  byId("output-files").addEventListener("change", (event) =>
    compare(Array.from(event.target.files)));
  zone.addEventListener("dragover", (event) => {
    event.preventDefault();
    zone.classList.add("over");
  });
  zone.addEventListener("dragleave", () => zone.classList.remove("over"));
  zone.addEventListener("drop", (event) => {
    event.preventDefault();
    event.stopPropagation();
    zone.classList.remove("over");
    compare(Array.from(event.dataTransfer.files));
  });
  document.addEventListener("dragover", (event) => {
    if (carriesFiles(event)) {
      event.preventDefault();
    }
  });
  document.addEventListener("drop", (event) => {
    if (!carriesFiles(event)) {
      return; // text dragged into a field goes in as the browser puts it
    }
    event.preventDefault();
    if (event.dataTransfer.files.length && !byId("message").open) {
      showCompare();
      compare(Array.from(event.dataTransfer.files));
    }
  });
  byId("compare-save").addEventListener("click", () => {
    download(comparisonText(), "comparison.txt");
    unsaved.comparison = false;
  });
  byId("compare-print").addEventListener("click", () => window.print());
  byId("compare-return").addEventListener("click", showWorksheet);
  setUpTable();
}

// Printing: the print style sheet shows only the print area. Print All and
// Print Selection fill it; the browser's own print (its menu, or Ctrl+P
// outside the results) prints what the view shows: the whole report, the
// comparison, or the worksheet as it stands. The area is emptied after each
// print, so nothing old is ever printed.
function setUpPrinting(results) {
  const area = byId("print-area");
  let ours = false;
  const print = (text) => {
    area.textContent = text;
    ours = true;
    window.print();
    unsaved.results = false;
  };
  window.addEventListener("beforeprint", () => {
    if (ours) {
      return;
    }
    if (!byId("results-view").hidden) {
      area.textContent = results.value;
      unsaved.results = false;
    } else if (!byId("compare-view").hidden) {
      area.textContent = comparisonText();
      unsaved.comparison = false;
    } else {
      document.body.classList.add("print-as-shown");
    }
  });
  window.addEventListener("afterprint", () => {
    ours = false;
    area.textContent = "";
    document.body.classList.remove("print-as-shown");
  });
  const printAll = () => print(results.value);
  const printSelection = () => {
    if (results.selectionStart === results.selectionEnd) {
      showMessage(kWarningCaption, kNothingSelected, results);
      return;
    }
    print(results.value.substring(results.selectionStart, results.selectionEnd));
  };
  byId("print-all").addEventListener("click", printAll);
  byId("print-selection").addEventListener("click", printSelection);
  // The windows' shortcuts, in the results view.
  document.addEventListener("keydown", (event) => {
    if (byId("results-view").hidden || !event.ctrlKey || event.key.toLowerCase() !== "p" ||
        byId("message").open) {
      return;
    }
    event.preventDefault();
    (event.shiftKey ? printSelection : printAll)();
  });
}

function start(module) {
  const core = makeCore(module);
  const texts = core.texts();
  document.title = texts.title;
  byId("title").textContent = texts.title;
  byId("results-title").textContent = texts.results_title;
  setDescription(byId("description"), texts.description);
  byId("notes-caption").textContent = texts.notes_caption;
  const fields = buildRows(core, texts);
  const notes = byId("notes");
  const results = byId("results");
  const worksheet = byId("worksheet");
  const resultsView = byId("results-view");
  let lastWorksheetFocus = fields[0];

  worksheet.addEventListener("focusin", (event) => (lastWorksheetFocus = event.target));
  notes.addEventListener("input", () => {
    const cut = cutToCharacters(notes.value, kNotesLimit);
    if (cut !== notes.value) {
      notes.value = cut;
    }
  });

  const showResults = () => {
    worksheet.hidden = true;
    resultsView.hidden = false;
    document.title = texts.results_title;
    results.focus();
    results.setSelectionRange(results.value.length, results.value.length);
  };
  const compareView = byId("compare-view");
  const showWorksheet = () => {
    resultsView.hidden = true;
    compareView.hidden = true;
    worksheet.hidden = false;
    document.title = texts.title;
    lastWorksheetFocus.focus();
  };
  const showCompare = () => {
    worksheet.hidden = true;
    resultsView.hidden = true;
    compareView.hidden = false;
    document.title = texts.compare_title;
  };
  setUpCompare(core, texts, showWorksheet, showCompare);
  byId("compare-outputs").addEventListener("click", () => {
    showCompare();
    byId("output-files").focus();
  });
  askBeforeLeaving();
  results.addEventListener("input", () => (unsaved.results = results.value !== ""));

  byId("compute").addEventListener("click", () => {
    const reply = core.compute(fields.map((f) => f.value).join("\n"),
                               notes.value.replace(/\r?\n/g, "\n"), crlf(results.value));
    if (reply.error) {
      showError(reply, byId("compute"));
      return;
    }
    if (!reply.accepted) {
      showMessage(reply.caption, reply.message, reply.focus > 0 ? fields[reply.focus - 1] : null);
      return;
    }
    try {
      localStorage.setItem(kSavedInputsKey, reply.saved_inputs);
    } catch (error) {
      // Storage may be off (a private window): the computation stands.
    }
    results.value = crlf(results.value) + reply.report;
    unsaved.results = true;
    showResults();
    announce("Newest report: " + reply.summary);
  });
  byId("clear-data").addEventListener("click", () => {
    fields.forEach((f) => (f.value = ""));
    notes.value = "";
    try {
      localStorage.removeItem(kSavedInputsKey);
    } catch (error) {
      // nothing stored, nothing to remove
    }
    fields[0].focus();
  });

  byId("save-output").addEventListener("click", () => {
    download(results.value, "results.txt");
    unsaved.results = false;
  });
  byId("clear-results").addEventListener("click", () => {
    results.value = "";
    unsaved.results = false;
  });
  byId("return").addEventListener("click", showWorksheet);
  setUpPrinting(results);

  fields[0].focus();
  document.body.dataset.ready = "true";
}

TorquelCore().then(start);
