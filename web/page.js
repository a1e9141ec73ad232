// The page's script: layout and events only. Every check, message and report
// line comes from the core (src/web), run here in WebAssembly; nothing is
// sent anywhere.
"use strict";

const kSavedInputsKey = "torquel.savedInputs";
const kNotesLimit = 250; // characters as a user counts them

function byId(id) {
  return document.getElementById(id);
}

// The core's calls, each a JSON reply.
function makeCore(module) {
  const call = (name, ...args) =>
    JSON.parse(module.ccall(name, "string", args.map(() => "string"), args));
  return {
    texts: () => call("torquel_texts"),
    key: (key) => call("torquel_entry_key", key),
    entryText: (text) => call("torquel_entry_text", text),
    compute: (entries, notes, results) => call("torquel_compute", entries, notes, results),
    clearOutputs: () => call("torquel_outputs_clear"),
    addOutput: (name, text) => call("torquel_outputs_add", name, text),
    compareOutputs: () => call("torquel_outputs_compare"),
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
  dialog.showModal();
  byId("message-ok").focus();
}

function cutToCharacters(text, limit) {
  const segmenter = new Intl.Segmenter(undefined, { granularity: "grapheme" });
  const parts = Array.from(segmenter.segment(text), (s) => s.segment);
  return parts.length > limit ? parts.slice(0, limit).join("") : text;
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
    field.addEventListener("input", () => limitLength(core, field));
  });
  return fields;
}

// The key filter: a printable key the core refuses shows its warning; a
// comma goes in as a full stop.
function filterKey(core, field, event) {
  if (event.key.length !== 1 || event.ctrlKey || event.metaKey || event.altKey) {
    return;
  }
  const reply = core.key(event.key);
  if (reply.pass === event.key) {
    return;
  }
  event.preventDefault();
  if (reply.pass === "") {
    showMessage(reply.caption, reply.message, field);
    return;
  }
  field.setRangeText(reply.pass, field.selectionStart, field.selectionEnd, "end");
  limitLength(core, field);
}

function limitLength(core, field) {
  const reply = core.entryText(field.value);
  if (reply.message) {
    field.value = reply.text;
    showMessage(reply.caption, reply.message, field);
  }
}

// Compare outputs: the files read locally, what was read, the test.
async function compareFiles(core, files) {
  core.clearOutputs();
  const read = [];
  for (const file of files) {
    const reply = core.addOutput(file.name, await file.text());
    read.push(reply.error || reply.read);
  }
  byId("outputs-read").textContent = read.join("\n");
  byId("outputs-outcome").textContent = core.compareOutputs().text;
  byId("outputs-outcome").focus();
}

function setUpCompare(core, showWorksheet) {
  const zone = byId("drop-zone");
  byId("output-files").addEventListener("change", (event) =>
    compareFiles(core, Array.from(event.target.files)));
  zone.addEventListener("dragover", (event) => {
    event.preventDefault();
    zone.classList.add("over");
  });
  zone.addEventListener("dragleave", () => zone.classList.remove("over"));
  zone.addEventListener("drop", (event) => {
    event.preventDefault();
    zone.classList.remove("over");
    compareFiles(core, Array.from(event.dataTransfer.files));
  });
  byId("compare-return").addEventListener("click", showWorksheet);
}

function start(module) {
  const core = makeCore(module);
  const texts = core.texts();
  document.title = texts.title;
  byId("title").textContent = texts.title;
  byId("results-title").textContent = texts.results_title;
  byId("description").textContent = texts.description;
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
    results.focus();
    results.setSelectionRange(results.value.length, results.value.length);
  };
  const compareView = byId("compare-view");
  const showWorksheet = () => {
    resultsView.hidden = true;
    compareView.hidden = true;
    worksheet.hidden = false;
    lastWorksheetFocus.focus();
  };
  setUpCompare(core, showWorksheet);
  byId("compare-outputs").addEventListener("click", () => {
    worksheet.hidden = true;
    compareView.hidden = false;
    byId("output-files").focus();
  });

  byId("compute").addEventListener("click", () => {
    const reply = core.compute(fields.map((f) => f.value).join("\n"),
                               notes.value.replace(/\r?\n/g, "\n"), crlf(results.value));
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
    showResults();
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
    const blob = new Blob([crlf(results.value)], { type: "text/plain" });
    const link = document.createElement("a");
    link.href = URL.createObjectURL(blob);
    link.download = "results.txt";
    link.click();
    setTimeout(() => URL.revokeObjectURL(link.href), 0);
  });
  byId("clear-results").addEventListener("click", () => (results.value = ""));
  byId("return").addEventListener("click", showWorksheet);
  const print = (text) => {
    byId("print-area").textContent = text;
    window.print();
  };
  byId("print-all").addEventListener("click", () => print(results.value));
  byId("print-selection").addEventListener("click", () =>
    print(results.value.substring(results.selectionStart, results.selectionEnd)));

  fields[0].focus();
  document.body.dataset.ready = "true";
}

TorquelCore().then(start);
