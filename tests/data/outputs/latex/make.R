# The LaTeX documents the readers' tests read: school.Rnw knitted by knitr
# (output behind "## " in verbatim) and woven by Sweave (output in Soutput),
# with Debian's r-cran-lavaan and r-cran-knitr. Run here: Rscript make.R
message("knitr: school.Rnw -> school-knitr.tex")
knitr::knit("school.Rnw", output = "school-knitr.tex", quiet = TRUE)
message("Sweave: school.Rnw -> school-sweave.tex")
utils::Sweave("school.Rnw", output = "school-sweave.tex", quiet = TRUE)
